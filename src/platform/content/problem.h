#pragma once
// A fault in content, said the way level designers read it: the file (relative to the content
// folder), the JSON pointer of the value at fault (RFC 6901, "" for the whole file) and what
// is wrong. `text()` is the line the checker prints and the loader's error message.
//
// A warning is content that loads and plays but probably not as its designer meant (a
// reference left empty where the game then skips a step, say); the checker prints it with
// "warning: " before the message and does not fail for it.
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::content {

struct Problem {
    std::string file;     // "scenes/MainScene.scene.json"
    std::string pointer;  // "/objects/0/components/1/lvls/2"
    std::string message;  // "no object has the id 'lvl3'"
    bool warning = false;

    // "file:pointer: message", or "file: message" for the whole file ("warning: " before the
    // message of a warning).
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
