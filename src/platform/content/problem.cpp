/*
 * Formats a content fault as one line and builds the JSON pointers that locate it.
 */
#include "platform/content/problem.h"

namespace engine::content {

std::string Problem::text() const {
    const std::string said = warning ? "warning: " + message : message;
    if (pointer.empty()) return file + ": " + said;
    return file + ":" + pointer + ": " + said;
}

// The base is initialized before the member, so text() reads `problem` before it is moved from.
ContentError::ContentError(Problem problem)
    : std::runtime_error(problem.text()), problem_(std::move(problem)) {}

std::string pointerAppend(const std::string& pointer, std::string_view member) {
    std::string out = pointer;
    out.reserve(out.size() + member.size() + 1);
    out += '/';
    // Escaping in a single pass keeps an added '~' from being escaped again: "a/b~c" becomes
    // "/a~1b~0c".
    for (char c : member) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string pointerAppend(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

}  // namespace engine::content
