/*
 * Words the sentences that tell why a level ended. Those about an object put its cleaned-up
 * display name in the sentence, and fall back to a general phrase when cleaning leaves nothing.
 * Each function returns a fresh string and keeps no state.
 */
#include "mission/fail_reasons.h"

#include <string_view>

#include "platform/core/game_object.h"

namespace outrider::failReasons {

namespace {

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // Empty or all-space text ends here; past this point a last non-space character is sure to
    // exist.
    if (first == std::string_view::npos) return "";
    const auto last = text.find_last_not_of(' ');
    // Both ends are included, hence the + 1: " Pet " has first 1 and last 3, giving 3 characters.
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string displayName(const engine::GameObject& object) {
    constexpr std::string_view kClone = "(Clone)";
    std::string_view name = object.name();
    // Spawned copies may be copies of copies: "Pet(Clone)(Clone)".
    while (name.size() >= kClone.size() && name.substr(name.size() - kClone.size()) == kClone)
        name.remove_suffix(kClone.size());
    // Trimming comes after the suffixes are gone, so "Pet (Clone)" becomes "Pet" without the space
    // left behind.
    return trimmed(name);
}

std::string timeRanOut() {
    return "Time ran out";
}

std::string playerDown() {
    return "You were knocked out";
}

std::string companionDown(const engine::GameObject& companion) {
    const std::string name = displayName(companion);
    // An object named just "(Clone)" has an empty display name and reads "Your companion was
    // knocked out".
    return (name.empty() ? std::string("Your companion") : name) + " was knocked out";
}

std::string enteredArea(const engine::GameObject& area) {
    const std::string name = displayName(area);
    return name.empty() ? std::string("You went where you must not go")
                        : "You went into the " + name;
}

std::string rivalFinishedFirst(const engine::GameObject& rival) {
    const std::string name = displayName(rival);
    return (name.empty() ? std::string("A rival") : name) + " reached the finish first";
}

std::string developerKey() {
    return "Ended with the developer key";
}

}  // namespace outrider::failReasons
