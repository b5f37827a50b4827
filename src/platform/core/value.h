#pragma once
// A small dynamic value: the argument of a message or scheduled call sent by name, and a
// scalar field read or written through the type registry.
#include <string>
#include <variant>

#include "platform/core/object.h"

namespace engine {

class GameObject;

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

// A short name of the value's kind for error lines ("nothing", "int", "text", ...).
const char* valueKindName(const Value& v);

}  // namespace engine
