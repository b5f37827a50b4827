#pragma once
// The content checker: every scene and prefab of the index built in collecting mode, then the
// rules that component and record types register beside their fields run on everything that
// was built, and settings.json is read into the settings record type when one is given.
// Problems come back in file order (scenes, then prefabs, each in name order, then
// settings.json), then in the order they were found; a fault of a prefab met again through
// a scene's instance of it is given once.
//
// Rules do not run on a component whose own entry had faults (unknown field, wrong value,
// missing reference, ...): its fields hold defaults in place of what the file meant, and a
// rule would only restate the fault in other words. Components that come from prefab
// instances are checked in the prefab's own file, once.
#include <vector>

#include "platform/content/content_index.h"
#include "platform/content/problem.h"
#include "platform/core/type_registry.h"

namespace engine {
class Engine;
class TypeDesc;
}  // namespace engine

namespace engine::content {

// `engine` only owns the objects while they are checked; nothing is woken or run.
// `settingsType` describes settings.json (null: settings.json is only parsed).
// Rules of the settings type are not run then (there is no value to run them on).
std::vector<Problem> checkContent(const ContentIndex& index, Engine& engine,
                                  const TypeDesc* settingsType = nullptr);
// The same, reading settings.json into `settings` (an object of `settingsType`), whose rules
// then run too.
std::vector<Problem> checkContent(const ContentIndex& index, Engine& engine,
                                  const TypeDesc& settingsType, void* settings);
template <class Settings>
std::vector<Problem> checkContentWithSettings(const ContentIndex& index, Engine& engine) {
    Settings settings{};
    return checkContent(index, engine, typeOf<Settings>(), &settings);
}

}  // namespace engine::content
