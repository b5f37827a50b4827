#pragma once
// What a folder holds, for tests that must prove a refused command left every file alone, and
// the special files they set up to be refused. Header-only, so any test target that has
// tests/support on its include path can use it without linking anything.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace testworld {

// Every entry under `dir` by its path relative to `dir`: regular files by their bytes, links by
// their target, folders and special files by their kind. Links and special files are never
// opened (a fifo would block).
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const fs::file_status status = entry.symlink_status();
        std::string& kind = files[fs::relative(entry.path(), dir).string()];
        if (fs::is_symlink(status)) {
            kind = "<link to " + fs::read_symlink(entry.path()).string() + ">";
        } else if (fs::is_directory(status)) {
            kind = "<dir>";
        } else if (fs::is_regular_file(status)) {
            std::ifstream in(entry.path(), std::ios::binary);
            kind.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            kind = "<special>";
        }
    }
    return files;
}

// A unix socket bound at `path`, left behind as a dead socket file once closed.
inline void makeSocket(const std::filesystem::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::copy_n(path.c_str(), path.string().size(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

}  // namespace testworld
