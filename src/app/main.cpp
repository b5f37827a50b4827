// The `outrider` program: see program.h and README.md.
#include <iostream>

#include <unistd.h>

#include "program.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return outrider::runProgram(argc, argv, std::cout, std::cerr, STDOUT_FILENO);
}
