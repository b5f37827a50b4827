/*
 * Turns parsed JSON values into described fields and reports what does not fit. readFields matches
 * an object's members to the fields of a type, and readValue decodes each one by the kind of its
 * codec; lists and records lead back into readValue, so nesting is handled by recursion. Step
 * guards keep the context's pointer in line with the value being read, which is how a fault gets
 * its place. When faults are collected, reading goes on past each one and false travels up to the
 * caller; otherwise the first one leaves by exception. References are handed to the context, while
 * a record given as an asset is filled through its AssetKind and reused where a filled one is
 * kept.
 */
#include "platform/content/field_reader.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/content/asset_kinds.h"
#include "platform/content/json_document.h"
#include "platform/core/game_object.h"

namespace engine::content::detail {

using simdjson::dom::element;
using simdjson::dom::element_type;

// The return is reached only when collecting, so whatever a reader does after a failed read runs
// only in that mode and must cope with a value that was not filled.
bool Faults::add(Problem problem) {
    if (!out_) throw ContentError(std::move(problem));
    out_->push_back(std::move(problem));
    return false;
}

std::string Pointer::text() const {
    std::string out;
    for (std::size_t i = 0; i < size_; ++i) {
        // An index step has no text: its number sits in `size`. The steps "objects" and index 0
        // give "/objects/0".
        const Part& p = parts_[i];
        out = p.isIndex ? pointerAppend(out, p.size)
                        : pointerAppend(out, std::string_view(p.data, p.size));
    }
    return out;
}

bool FieldContext::reference(const FieldCodec&, void*, std::string_view, std::string_view, bool) {
    return fail("references cannot be given in this file");
}

// Looks the codec up by its address. Adding a codec can grow the outer list and move its entries,
// which is why a returned reference lasts only until the next call.
const std::vector<std::string_view>& FieldContext::enumNames(const FieldCodec& codec) {
    for (const auto& [known, names] : enumNames_)
        if (known == &codec) return names;
    return enumNames_.emplace_back(&codec, codec.enumNames()).second;
}

GameObject* FieldContext::prefabTemplate(std::string_view) {
    fail("templates cannot be given in this file");
    return nullptr;
}

std::string unknownKey(std::string_view key, std::string_view allowed) {
    return "unknown key '" + std::string(key) + "' (allowed: " + std::string(allowed) + ")";
}

bool wrongType(FieldContext& cx, std::string_view expected, element value) {
    return cx.fail("expected " + std::string(expected) + ", found " + jsonTypeName(value.type()));
}

namespace {

// The number as it was most likely written, for messages.
std::string numberText(element value) {
    switch (value.type()) {
        case element_type::INT64:
            return std::to_string(as<std::int64_t>(value));
        case element_type::UINT64:
            return std::to_string(as<std::uint64_t>(value));
        default: {
            // The shortest text that reads back as the same double needs at most 24 characters, so
            // the buffer cannot run out and the error code can be ignored.
            char buf[64];
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, as<double>(value));
            (void)ec;
            return std::string(buf, end);
        }
    }
}

bool isNumber(element_type t) {
    return t == element_type::INT64 || t == element_type::UINT64 || t == element_type::DOUBLE;
}

// A whole number within int32, for ints and enumerations given by number.
// `codec` names the type in a message (null: int); its name is made only for one.
bool readWhole(FieldContext& cx, element value, const FieldCodec* codec, long long& out) {
    switch (value.type()) {
        case element_type::INT64:
            out = as<std::int64_t>(value);
            return true;
        case element_type::UINT64:
            // The parser reports UINT64 only for numbers above the int64 range, such as
            // 9223372036854775808. The largest long long stands in for them, so the caller's range
            // check refuses the value and its message still shows the number from the file.
            out = std::numeric_limits<long long>::max();  // beyond every int
            return true;
        case element_type::DOUBLE: {
            const double d = as<double>(value);
            // 2.0 counts as whole and 2.5 does not. Infinity equals its own floor, so it has to be
            // caught by the first test.
            if (!std::isfinite(d) || d != std::floor(d))
                return cx.fail(numberText(value) + " is not a whole number");
            // Casting a double that long long cannot hold is undefined. These bounds lie just
            // inside its limits (about 9.223e18), and what is beyond them becomes the nearest
            // limit, which the callers' range checks refuse.
            if (d < -9.2e18 || d > 9.2e18) {
                out = d < 0 ? std::numeric_limits<long long>::min()
                            : std::numeric_limits<long long>::max();
                return true;
            }
            out = static_cast<long long>(d);
            return true;
        }
        default:
            return wrongType(cx, codec ? codec->typeName() : std::string("int"), value);
    }
}

bool readInt(FieldContext& cx, element value, int& out) {
    long long whole = 0;
    if (!readWhole(cx, value, nullptr, whole)) return false;
    // The check is made on the long long, before narrowing: 3000000000 arrives here intact and is
    // refused instead of wrapping to a negative int.
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return cx.fail(numberText(value) + " does not fit an int");
    out = static_cast<int>(whole);
    return true;
}

bool readFloat(FieldContext& cx, element value, std::string_view typeName, float& out) {
    switch (value.type()) {
        case element_type::INT64:
            // Whole numbers are accepted for floats and rounded to what a float can hold: 16777217
            // becomes 16777216. No range check is needed here, since every 64-bit integer is far
            // below the largest float.
            out = static_cast<float>(as<std::int64_t>(value));
            return true;
        case element_type::UINT64:
            out = static_cast<float>(as<std::uint64_t>(value));
            return true;
        case element_type::DOUBLE: {
            const double d = as<double>(value);
            if (!std::isfinite(d)) return cx.fail(numberText(value) + " is not a finite number");
            // A double beyond the float range, such as 1e39, must be refused before the cast,
            // which would be undefined. Too many digits are no fault: the cast rounds them.
            if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
                return cx.fail(numberText(value) + " does not fit a float");
            out = static_cast<float>(d);
            return true;
        }
        default:
            return wrongType(cx, typeName, value);
    }
}

// A value's number is its position in the codec's name list. With the names A, B, C, both "B" and
// 1 store 1, while 3 is refused as outside 0 to 2. Names must match exactly, including case.
bool readEnum(FieldContext& cx, const FieldCodec& codec, void* target, element value) {
    const std::vector<std::string_view>& names = cx.enumNames(codec);
    int number = 0;
    if (value.type() == element_type::STRING) {
        const std::string_view name = as<std::string_view>(value);
        std::size_t i = 0;
        while (i < names.size() && names[i] != name) ++i;
        if (i == names.size()) {
            std::string all;
            for (std::string_view n : names) {
                if (!all.empty()) all += ", ";
                all += n;
            }
            return cx.fail("'" + std::string(name) + "' is not one of: " + all);
        }
        number = static_cast<int>(i);
    } else {
        if (!isNumber(value.type())) return wrongType(cx, codec.typeName(), value);
        long long whole = 0;
        if (!readWhole(cx, value, &codec, whole)) return false;
        // Compared as long long, so a number that readWhole replaced by a limit is refused here
        // and never reaches the cast to int.
        if (whole < 0 || whole >= static_cast<long long>(names.size()))
            return cx.fail(numberText(value) + " is out of range (0 to " +
                           std::to_string(names.size() - 1) + ")");
        number = static_cast<int>(whole);
    }
    if (target) codec.set(target, Value(number));
    return true;
}

// Accepts three forms: null stores an empty ObjectId, a string is a bare object id, and an object
// holds either "ref" with an optional "component", or "prefab". Ids are not resolved here; they go
// to the context, even with a null target, so that it can still check them.
bool readReference(FieldContext& cx, const FieldCodec& codec, void* target, element value) {
    switch (value.type()) {
        case element_type::NULL_VALUE:
            if (target) codec.setReference(target, ObjectId{});
            return true;
        case element_type::STRING:
            return cx.reference(codec, target, as<std::string_view>(value), {}, true);
        case element_type::OBJECT:
            break;
        default:
            return wrongType(cx, codec.typeName(), value);
    }
    std::string_view id, component, prefab;
    bool hasRef = false, hasPrefab = false, ok = true;
    // Each member is read before its result is joined with `ok`, so an earlier fault does not hide
    // later ones when collecting. The choice between the forms waits until after the loop because
    // members may come in any order.
    for (auto [key, member] : as<simdjson::dom::object>(value)) {
        Step step(cx.pointer(), key);
        if (key == "ref") {
            hasRef = readText(cx, member, id);
            ok = ok && hasRef;
        } else if (key == "component") {
            ok = readText(cx, member, component) && ok;
        } else if (key == "prefab") {
            hasPrefab = readText(cx, member, prefab);
            ok = ok && hasPrefab;
        } else {
            ok = cx.fail(unknownKey(key, "ref, component, prefab")) && ok;
        }
    }
    if (!ok) return false;
    if (hasPrefab) {
        // A component only has meaning beside 'ref', so a non-empty one is refused with 'prefab'
        // as well.
        if (hasRef || !component.empty()) return cx.fail("give either 'ref' or 'prefab', not both");
        if (codec.referenceTarget())
            return cx.fail("a template (prefab) goes only in a Ref<GameObject> field, not in " +
                           codec.typeName());
        GameObject* root = nullptr;
        {
            // The loop's steps are gone by now, so "prefab" is stepped into again for faults that
            // prefabTemplate reports. The inner block ends that step before the field is written.
            Step step(cx.pointer(), "prefab");
            root = cx.prefabTemplate(prefab);
        }
        if (!root) return false;
        if (target) codec.setReference(target, static_cast<Object*>(root)->id());
        return true;
    }
    if (!hasRef) return cx.fail("a reference needs 'ref' (the object's id)");
    return cx.reference(codec, target, id, component, false);
}

// Fills a record from the file behind {"asset": "audio/win"}. The name is only looked up in the
// index, never used as a path. A kind with `make` has its filled record kept by the index, across
// loads; one without is filled in place and can be reused only through the context's asset cache.
bool readAsset(FieldContext& cx, const FieldCodec& codec, const AssetKind& kind, void* target,
               simdjson::dom::object object) {
    std::string_view name;
    bool ok = true, hasName = false;
    for (auto [key, member] : object) {
        Step step(cx.pointer(), key);
        if (key == "asset")
            ok = (hasName = readText(cx, member, name)) && ok;
        else
            ok = cx.fail(unknownKey(key, "asset")) && ok;
    }
    if (!ok || !hasName) return false;
    // From here on the fault lies in the name or its file, so the pointer stays on the "asset"
    // member until the function returns.
    Step step(cx.pointer(), "asset");
    const ContentIndex* index = cx.index();
    if (!index) return cx.fail("assets cannot be given in this file");
    std::string why;
    const ContentIndex::Entry* entry = index->asset(name, &why);
    if (!entry) return cx.fail(why);
    // With no target the check ends once the name is found in the index; the asset file itself is
    // not opened.
    if (!target) return true;
    const TypeDesc& record = *codec.record();
    auto cannotUse = [&](const std::exception& e) {
        return cx.fail("asset '" + entry->name + "' cannot be used as " + codec.typeName() + ": " +
                       e.what());
    };
    if (kind.make) {  // filled once for every load over this index
        if (const std::shared_ptr<const void> kept = index->filledAsset(*entry, record))
            return codec.copy(kept.get(), target), true;
        try {
            const std::shared_ptr<void> filled = kind.make();
            // The new record starts with the target's current values and is filled apart from it.
            // If the fill throws, the target has not been touched and nothing is kept for later
            // loads.
            codec.copy(target, filled.get());
            kind.fill(entry->name, entry->path, filled.get());
            codec.copy(filled.get(), target);
            index->keepFilledAsset(*entry, record, filled);
        } catch (const std::exception& e) {
            return cannotUse(e);
        }
        return true;
    }
    AssetCache* cache = cx.assetCache();
    if (cache) {
        // One asset may have been filled as several record types, so the type must match as well
        // as the entry.
        for (const auto& [type, filled] : (*cache)[entry])
            if (type == &record) return codec.copy(filled, target), true;
    }
    try {
        kind.fill(entry->name, entry->path, target);
        // Remembered only after a fill that did not throw. The cache holds the target's address,
        // not a copy, so that record must stay where it is, with its filled values, while the
        // cache is in use.
        if (cache) (*cache)[entry].emplace_back(&record, target);
    } catch (const std::exception& e) {
        return cannotUse(e);
    }
    return true;
}

bool readList(FieldContext& cx, const FieldCodec& codec, void* target, element value) {
    if (value.type() != element_type::ARRAY) return wrongType(cx, codec.typeName(), value);
    const simdjson::dom::array items = as<simdjson::dom::array>(value);
    const FieldCodec& elementCodec = *codec.element();
    // Resized once before the loop, so the element addresses taken below are not moved by later
    // growth. The list takes the length of the array, and an item at fault still uses up its
    // place: the items after it keep their indices.
    if (target) codec.resize(target, items.size());
    bool ok = true;
    std::size_t i = 0;
    for (element item : items) {
        Step step(cx.pointer(), i);
        ok = readValue(cx, elementCodec, target ? codec.at(target, i) : nullptr, item) && ok;
        ++i;
    }
    return ok;
}

}  // namespace

// `out` is a view into the parsed document and must not outlive it. After a fault it keeps its
// former value.
bool readText(FieldContext& cx, element value, std::string_view& out) {
    if (value.type() != element_type::STRING) return wrongType(cx, "text", value);
    out = as<std::string_view>(value);
    return true;
}

// Only true and false will do; 0, 1 and "true" are faults.
bool readBool(FieldContext& cx, element value, bool& out) {
    if (value.type() != element_type::BOOL) return wrongType(cx, "bool", value);
    out = as<bool>(value);
    return true;
}

namespace {

// `count` floats from an array (its type already checked).
bool readFloatItems(FieldContext& cx, simdjson::dom::array items, float* out, int count) {
    // The count must match exactly, because `out` has room for just `count` floats. For three
    // floats, [1, 2] gives "expected 3 numbers, found 2" and nothing is written.
    if (items.size() != static_cast<std::size_t>(count))
        return cx.fail("expected " + std::to_string(count) + " numbers, found " +
                       std::to_string(items.size()));
    bool ok = true;
    std::size_t i = 0;
    for (element item : items) {
        Step step(cx.pointer(), i);
        ok = readFloat(cx, item, "float", out[i]) && ok;
        ++i;
    }
    return ok;
}

}  // namespace

// Writes straight into `out`: when one item is at fault, the good ones around it are already
// stored. A caller that wants all or nothing passes a buffer and copies it on success, as
// readValue does.
bool readFloats(FieldContext& cx, element value, std::string_view typeName, float* out, int count) {
    if (value.type() != element_type::ARRAY) return wrongType(cx, typeName, value);
    return readFloatItems(cx, as<simdjson::dom::array>(value), out, count);
}

// Compares addresses, not text, so of two equal ids it finds the very one that `data` came from.
// The search goes depth first through values only; member names are not compared.
bool findString(element value, const char* data, Pointer& pointer) {
    switch (value.type()) {
        case element_type::STRING:
            return as<std::string_view>(value).data() == data;
        case element_type::ARRAY: {
            std::size_t i = 0;
            for (element item : as<simdjson::dom::array>(value)) {
                // Popped by hand and only on a miss. A Step guard would also undo the path on
                // success, when the steps have to stay for the caller.
                const std::size_t mark = pointer.push(i++);
                if (findString(item, data, pointer)) return true;
                pointer.pop(mark);
            }
            return false;
        }
        case element_type::OBJECT:
            for (auto [key, member] : as<simdjson::dom::object>(value)) {
                const std::size_t mark = pointer.push(key);
                if (findString(member, data, pointer)) return true;
                pointer.pop(mark);
            }
            return false;
        default:
            return false;
    }
}

// Bools, numbers and vectors are decoded into a local first and stored only on success, so a fault
// leaves the field as it was. Lists and records are written piece by piece, and their good parts
// stay even when false is returned.
bool readValue(FieldContext& cx, const FieldCodec& codec, void* target, element value) {
    switch (codec.kind()) {
        case FieldKind::Bool: {
            bool b = false;
            if (!readBool(cx, value, b)) return false;
            if (target) codec.set(target, Value(b));
            return true;
        }
        case FieldKind::Int: {
            int i = 0;
            if (!readInt(cx, value, i)) return false;
            if (target) codec.set(target, Value(i));
            return true;
        }
        case FieldKind::Float: {
            float f = 0;
            if (!readFloat(cx, value, "float", f)) return false;
            if (target) codec.set(target, Value(f));
            return true;
        }
        case FieldKind::Text: {
            if (value.type() != element_type::STRING) return wrongType(cx, codec.typeName(), value);
            if (target)
                codec.set(target,
                          Value(std::in_place_type<std::string>, as<std::string_view>(value)));
            return true;
        }
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4:
        case FieldKind::Rotation: {
            float floats[4] = {};
            const int n = codec.floatCount();
            // Checked before reading, because the buffer above holds four floats at most.
            if (n < 1 || n > 4) return cx.fail("this field cannot be read from a file");
            if (value.type() != element_type::ARRAY) return wrongType(cx, codec.typeName(), value);
            // (The codec's type name is made only for a message: it is a new string each time.)
            if (!readFloatItems(cx, as<simdjson::dom::array>(value), floats, n)) return false;
            if (target) codec.setFloats(target, floats);
            return true;
        }
        case FieldKind::Enum:
            return readEnum(cx, codec, target, value);
        case FieldKind::Reference:
            return readReference(cx, codec, target, value);
        case FieldKind::List:
            return readList(cx, codec, target, value);
        case FieldKind::Record: {
            const TypeDesc& record = *codec.record();
            if (value.type() != element_type::OBJECT) return wrongType(cx, codec.typeName(), value);
            const simdjson::dom::object object = as<simdjson::dom::object>(value);
            // "asset" is special only for record types that have an AssetKind, and only when the
            // member is present. Otherwise the object is read field by field, and in other records
            // "asset" is a name like any other.
            if (const AssetKind* kind = assetKind(record)) {
                if (element asset; member(object, "asset", asset))
                    return readAsset(cx, codec, *kind, target, object);
            }
            return readFields(cx, record, target, object);
        }
    }
    return cx.fail("this field cannot be read from a file");
}

// Walks the members of the file, not the fields of the type, so a field that is not mentioned
// keeps its value and is no fault. If a member is given twice, both are read and the later one
// overwrites the earlier.
bool readFields(FieldContext& cx, const TypeDesc& type, void* target, simdjson::dom::object object,
                bool (*reserved)(std::string_view)) {
    bool ok = true;
    for (auto [key, value] : object) {
        if (reserved && reserved(key)) continue;
        // Stepped into before the lookup, so an unknown field is reported at its own place and not
        // at the object around it.
        Step step(cx.pointer(), key);
        const FieldDesc* field = type.field(key);
        if (!field) {
            ok = cx.fail("unknown field '" + std::string(key) + "' on " + type.name()) && ok;
            continue;
        }
        ok = readValue(cx, *field->codec, target ? field->address(target) : nullptr, value) && ok;
    }
    return ok;
}

}  // namespace engine::content::detail
