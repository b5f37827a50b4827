#pragma once
// Decoding one JSON value into one described field, shared by scene and prefab files
// (component fields) and record files (settings.json). Every field kind of field_codec.h is
// read here, with the messages level designers see ("expected float, found text",
// "3000000000 does not fit an int", "'Foo' is not one of: A, B, C").
//
// Faults go to a `Faults` sink, which throws the first one (loading) or keeps them all
// (checking); in the second mode a value at fault is skipped and its field keeps what it had.
// A null target checks the value without writing it anywhere (a record type with no value
// at hand).
//
// Internal to the content module.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <simdjson.h>

#include "platform/content/content_index.h"
#include "platform/content/problem.h"
#include "platform/core/type_registry.h"

namespace engine {
class GameObject;
}

namespace engine::content::detail {

// Where faults go: the first one thrown (ContentError), or every one kept.
class Faults {
public:
    explicit Faults(std::vector<Problem>* collected = nullptr) : out_(collected) {}
    // Throws unless collecting. Returns false, so that readers can `return fail(...)`.
    bool add(Problem problem);
    std::size_t count() const { return out_ ? out_->size() : 0; }

private:
    std::vector<Problem>* out_;
};

// The JSON pointer of the value being read, kept as the members and indices walked through
// (views into the document, no copies) and spelt out only when something is wrong.
class Pointer {
public:
    // Room for the depth of any ordinary file: a step is then two stores, and going back is one.
    Pointer() : parts_(32) {}
    std::size_t push(std::string_view member) {
        if (size_ == parts_.size()) grow();
        parts_[size_] = {member.data(), member.size(), false};
        return size_++;
    }
    std::size_t push(std::size_t index) {
        if (size_ == parts_.size()) grow();
        parts_[size_] = {nullptr, index, true};
        return size_++;
    }
    // Back to the first `mark` steps (no more than there are).
    void pop(std::size_t mark) { size_ = mark < size_ ? mark : size_; }
    std::size_t size() const { return size_; }
    // "/objects/0/components/1", escaped as RFC 6901 says.
    std::string text() const;

private:
    struct Part {
        const char* data = nullptr;
        std::size_t size = 0;  // or the index
        bool isIndex = false;
    };
    void grow() { parts_.resize(parts_.size() * 2); }
    std::vector<Part> parts_;  // the first size_ are the steps
    std::size_t size_ = 0;
};

// Steps the pointer into a member or element for the lifetime of the guard.
class Step {
public:
    Step(Pointer& pointer, std::string_view member) : p_(pointer), mark_(pointer.push(member)) {}
    Step(Pointer& pointer, std::size_t index) : p_(pointer), mark_(pointer.push(index)) {}
    ~Step() { p_.pop(mark_); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

private:
    Pointer& p_;
    std::size_t mark_;
};

// Records already filled from assets during one load, by asset and record type: the next use
// of the same asset copies the first one instead of reading its file again.
using AssetCache = std::unordered_map<const void*, std::vector<std::pair<const TypeDesc*, void*>>>;

// What a reader needs beyond the value: where to report, and what references and templates
// mean in this file. The base refuses both (record files hold no objects).
class FieldContext {
public:
    FieldContext(Faults& faults, std::string file, const ContentIndex* index)
        : faults_(faults), file_(std::move(file)), index_(index) {}
    virtual ~FieldContext() = default;
    FieldContext(const FieldContext&) = delete;
    FieldContext& operator=(const FieldContext&) = delete;

    Faults& faults() { return faults_; }
    const std::string& file() const { return file_; }
    Pointer& pointer() { return pointer_; }
    // null: assets are refused here.
    const ContentIndex* index() const { return index_; }
    // null: every asset use reads its file.
    AssetCache* assetCache() const { return assets_; }
    void setAssetCache(AssetCache* cache) { assets_ = cache; }

    // The names of an enumeration's values, asked of its codec once per file (the codec
    // makes a new list each time). Valid until the next call.
    const std::vector<std::string_view>& enumNames(const FieldCodec& codec);

    // A fault at the current pointer. Throws unless collecting; returns false.
    bool fail(std::string message) {
        return faults_.add({file_, pointer_.text(), std::move(message)});
    }

    // A reference to the object `id` (and its component of type `component`, when not
    // empty), to be stored in `field` once every object of the file exists.
    // `bare`: given as "id" rather than {"ref": "id"}.
    virtual bool reference(const FieldCodec& codec, void* field, std::string_view id,
                           std::string_view component, bool bare);
    // The template root of prefab `name` (made once, filled later), or null after a fault.
    virtual GameObject* prefabTemplate(std::string_view name);

private:
    Faults& faults_;
    std::string file_;
    const ContentIndex* index_;
    AssetCache* assets_ = nullptr;
    Pointer pointer_;
    std::vector<std::pair<const FieldCodec*, std::vector<std::string_view>>> enumNames_;
};

// Reads `value` into `target` (a field of `codec`'s type; null: only checked). Returns false
// when a fault was found (and kept).
bool readValue(FieldContext& cx, const FieldCodec& codec, void* target,
               simdjson::dom::element value);

// Reads the members of `object` as fields of `type` into `target` (null: only checked).
// Members for which `reserved` returns true are left to the caller.
bool readFields(FieldContext& cx, const TypeDesc& type, void* target, simdjson::dom::object object,
                bool (*reserved)(std::string_view) = nullptr);

// "expected float, found text" at the current pointer.
bool wrongType(FieldContext& cx, std::string_view expected, simdjson::dom::element value);
// A JSON string, or a fault ("expected text, found number").
bool readText(FieldContext& cx, simdjson::dom::element value, std::string_view& out);
bool readBool(FieldContext& cx, simdjson::dom::element value, bool& out);
// Three floats from `[x, y, z]` (the transform).
bool readFloats(FieldContext& cx, simdjson::dom::element value, std::string_view typeName,
                float* out, int count);

// The value as a given JSON type, for values whose type() was checked first.
template <class T>
T as(simdjson::dom::element value) {
    T out{};
    if (value.get(out) != simdjson::SUCCESS) return T{};
    return out;
}

// The member `key` of `object`, when it has one.
inline bool member(simdjson::dom::object object, std::string_view key,
                   simdjson::dom::element& out) {
    return object.at_key(key).get(out) == simdjson::SUCCESS;
}

// Finds the string value whose text starts at `data` (a string of `value`'s document) and
// leaves its pointer in `pointer`. Faults found after the walk (references, duplicate ids)
// find their place this way, so that good files never pay for pointer strings.
bool findString(simdjson::dom::element value, const char* data, Pointer& pointer);

// "unknown key 'x' (allowed: a, b, c)"
std::string unknownKey(std::string_view key, std::string_view allowed);

}  // namespace engine::content::detail
