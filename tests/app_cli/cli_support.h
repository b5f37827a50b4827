#pragma once
// Running `outrider` commands in-process, as the program's own argv would, and reading what
// they printed; a fresh temporary folder per test; and the components the fixture scenes use
// to show what a script did, in log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace clitest {

namespace fs = std::filesystem;

struct Result {
    int status = 0;
    std::string out;
    std::string err;
    std::vector<std::string> outLines() const;
};

// Runs `outrider <args...>` in-process. Registers the probe components first.
Result runOutrider(const std::vector<std::string>& args);

// tests/app_cli/fixtures/<name>
fs::path fixture(const std::string& name);
std::string readAll(const fs::path& p);
void writeFile(const fs::path& p, const std::string& text);

// A temporary folder, made fresh for each test and removed after it.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    fs::path dir_;
};

}  // namespace clitest
