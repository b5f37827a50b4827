/*
 * Turns one field's value into a short text for display. The codec's kind chooses the form: single
 * values are printed directly, while strings, groups of floats and references go through the
 * helpers. Lists and records are only summarised, by size or type name, and nothing here changes
 * the value.
 */
#include "client/overlay/field_text.h"

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/number_text.h"

namespace client {
namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Tested before each character and counting the opening quote, so the dots, the closing
        // quote and the second half of an escape can go past kMaxFieldText.
        if (out.size() > kMaxFieldText) {
            out += "...";
            break;
        }
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string floats(const engine::FieldCodec& codec, const void* value) {
    float f[4] = {};
    codec.getFloats(value, f);
    std::string out = "(";
    // The limit of 4 matches the buffer above.
    for (int i = 0; i < codec.floatCount() && i < 4; ++i) {
        if (i) out += ", ";
        out += engine::shortNumber(f[i]);
    }
    return out + ")";
}

std::string reference(const engine::FieldCodec& codec, const void* value) {
    // Reading the id goes through the visitor, which only hands it over; nothing is written.
    engine::ObjectId id;
    codec.visitRefs(const_cast<void*>(value), [&](engine::ObjectId& held) { id = held; });
    // A null id refers to nothing, while an id that no longer resolves had a target that is gone;
    // the two get different texts.
    if (id.isNull()) return "none";
    engine::Object* target = engine::objectdb::resolve(id);
    if (!target) return "missing (removed)";
    if (auto* object = dynamic_cast<engine::GameObject*>(target)) return "'" + object->name() + "'";
    if (auto* component = dynamic_cast<engine::Component*>(target))
        return component->type().name() + " on '" + component->name() + "'";
    return "object";
}

}  // namespace

std::string fieldText(const engine::FieldCodec& codec, const void* value) {
    using engine::FieldKind;
    switch (codec.kind()) {
        case FieldKind::Bool:
            // std::get throws if the variant holds another type, so kind() and the type returned
            // by get() must agree, here and in the cases below.
            return std::get<bool>(codec.get(value)) ? "true" : "false";
        case FieldKind::Int:
            return std::to_string(std::get<int>(codec.get(value)));
        case FieldKind::Float:
            return engine::shortNumber(std::get<float>(codec.get(value)));
        case FieldKind::Text:
            return quoted(std::get<std::string>(codec.get(value)));
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4:
        case FieldKind::Rotation:
            return floats(codec, value);
        case FieldKind::Enum: {
            const int index = std::get<int>(codec.get(value));
            const auto names = codec.enumNames();
            // An index outside the names is shown as a number: 7 with three names gives "7".
            if (index >= 0 && static_cast<std::size_t>(index) < names.size())
                return std::string(names[static_cast<std::size_t>(index)]);
            return std::to_string(index);
        }
        case FieldKind::Reference:
            return reference(codec, value);
        case FieldKind::List: {
            const std::size_t n = codec.size(value);
            return n == 1 ? "list of 1" : "list of " + std::to_string(n);
        }
        case FieldKind::Record:
            return codec.typeName();
    }
    return "?";
}

}  // namespace client
