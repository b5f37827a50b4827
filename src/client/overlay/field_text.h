#pragma once
// A described field's current value as one line of text, for the developer overlay: the way
// a designer would write it in a scene file, but shorter ("0.5", "(1, 0, 2)", "'Player'",
// "Rider on 'Player'", "none"). Lists and records give a summary ("list of 3", the record's
// type); scene_inspection.h lists their insides row by row.
#include <string>

namespace engine {
class FieldCodec;
}

namespace client {

// Longest text value shown, in bytes; longer ones end in "...".
inline constexpr std::size_t kMaxFieldText = 120;

// `value` is the field's address inside its object. Never changes the value.
std::string fieldText(const engine::FieldCodec& codec, const void* value);

}  // namespace client
