#pragma once
// The content checker: every scene and prefab of the index built in collecting mode, then the
// rules that component and record types register beside their fields run on everything that
// was built, and settings.json is read into the settings record type when one is given.
// Problems come back in file order, then in the order they were found.
#include <vector>

#include "platform/content/content_index.h"
#include "platform/content/problem.h"

namespace engine {
class Engine;
class TypeDesc;
}  // namespace engine

namespace engine::content {

// `engine` only owns the objects while they are checked; nothing is woken or run.
// `settingsType` describes settings.json (null: settings.json is only parsed).
std::vector<Problem> checkContent(const ContentIndex& index, Engine& engine,
                                  const TypeDesc* settingsType = nullptr);

}  // namespace engine::content
