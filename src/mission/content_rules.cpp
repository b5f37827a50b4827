#include "mission/content_rules.h"

#include <array>

#include "platform/core/collider.h"
#include "platform/core/game_object.h"

namespace outrider::rules {

namespace {

// Every key the game stores under a fixed name; level objects and character cards use
// their own names as keys beside these.
constexpr std::array<std::string_view, 13> kPersistentKeys = {
    "Score", "Rated", "key", "openlevel", "Px",      "Py",      "Pz",
    "Rx",    "Ry",    "Rz",  "PlayerX",   "PlayerY", "PlayerZ",
};

}  // namespace

bool hasTrigger(const engine::GameObject& object) {
    for (const engine::Collider* c : object.getComponents<engine::Collider>())
        if (c->isTrigger && c->enabled()) return true;
    return false;
}

bool isPersistentKey(std::string_view name) {
    for (std::string_view key : kPersistentKeys)
        if (key == name) return true;
    return false;
}

void sceneLoadedByName(std::string_view scene, std::string_view user, engine::RuleReport& report) {
    if (report.hasScene(scene)) return;
    report.problem("", std::string(user) + " loads the scene '" + std::string(scene) +
                           "' by name, and the content has no scene of that name");
}

std::string elementPath(std::string_view field, std::size_t index) {
    return std::string(field) + "/" + std::to_string(index);
}

}  // namespace outrider::rules
