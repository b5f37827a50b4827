#pragma once
// A fault in content, said the way level designers read it: the file (relative to the content
// folder), the JSON pointer of the value at fault (RFC 6901, "" for the whole file) and what
// is wrong. `text()` is the line the checker prints and the loader's error message.
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::content {

struct Problem {
    std::string file;     // "scenes/MainScene.scene.json"
    std::string pointer;  // "/objects/0/components/1/lvls/2"
    std::string message;  // "no object has the id 'lvl3'"

    // "file:pointer: message", or "file: message" for the whole file.
    std::string text() const;
    friend bool operator==(const Problem&, const Problem&) = default;
};

// What the loader throws on the first fault. The scene manager turns it into an error line
// and keeps the active scene.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(Problem problem);
    const Problem& problem() const { return problem_; }

private:
    Problem problem_;
};

// JSON pointer helpers: a member name escaped per RFC 6901 ("~" -> "~0", "/" -> "~1").
std::string pointerAppend(const std::string& pointer, std::string_view member);
std::string pointerAppend(const std::string& pointer, std::size_t index);

}  // namespace engine::content
