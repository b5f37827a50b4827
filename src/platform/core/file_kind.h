#pragma once
// What a path that is not a regular file is, in the words messages use ("a directory",
// "a fifo", "a socket", "a device"), for the places that refuse or skip such paths (the
// store's file, the content folder's index). Empty for a regular file, a missing path and
// kinds without a name here, for which each caller says what fits.
#include <filesystem>
#include <string_view>

namespace engine {

inline std::string_view fileKindName(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory:
            return "a directory";
        case std::filesystem::file_type::fifo:
            return "a fifo";
        case std::filesystem::file_type::socket:
            return "a socket";
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            return "a device";
        default:
            return {};
    }
}

}  // namespace engine
