#pragma once
// Helpers for the content rules the mission types register beside their fields (see
// RuleDesc in platform/core/type_registry.h). A rule reads a component of a built, not yet
// woken scene through its references and reports what would break the game; these are the
// pieces several rules share.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/type_registry.h"

namespace engine {
struct PersistentCall;
}

namespace outrider::rules {

// Reports "not assigned" at `where` when `ref` names nothing; says whether it names something.
template <class T>
bool assigned(const engine::Ref<T>& ref, std::string_view where, engine::RuleReport& report) {
    if (ref) return true;
    report.problem(where, "not assigned");
    return false;
}

// Whether the object carries an enabled trigger collider: what quest givers, checkpoints and
// level props are met through.
bool hasTrigger(const engine::GameObject& object);

// Every scene call (a button's wiring, an event step's calls, a sequence's onFinished, ...)
// held in the fields of the components on `root` and under it, inactive objects included.
void forEachSceneCall(const engine::GameObject& root,
                      const std::function<void(const engine::PersistentCall&)>& visit);

// Whether `name` is one of the game's own persistent keys (kPersistentKeys in store_keys.h:
// "Score", "Px", "key", ...), which a level object's or character card's name (its completion
// or unlock key) must never be.
bool isPersistentKey(std::string_view name);

// Reports, for the component as a whole, that `user` loads the scene `scene` by name and the
// content has no scene of that name (the load would fail in play, far from the cause).
void sceneLoadedByName(std::string_view scene, std::string_view user, engine::RuleReport& report);

// "lvls/2": a list field's element, as a rule's `where`.
std::string elementPath(std::string_view field, std::size_t index);

}  // namespace outrider::rules
