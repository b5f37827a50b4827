#pragma once
// The `outrider` program's command line: the sub-commands `play`, `run`, `store` and
// `check`, parsed with CLI11. `main` calls this with the process's streams; tests call it
// with their own to run a command in-process and read what it printed.
#include <ostream>

namespace outrider {

// Returns the exit status: the command's, or CLI11's for bad arguments (after printing its
// message) and 0 for --help and --version. `outputDescriptor` is the open file behind `out`
// (main: standard output), so a log sent there is never written over the store; -1: none.
int runProgram(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
               int outputDescriptor = -1);

}  // namespace outrider
