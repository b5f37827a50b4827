#pragma once
// How the registry handles one C++ field type without knowing it: copy it, find the
// references inside it, and (for the scene loader and the checker) say what kind it is and
// read or write it. `codecOf<X>()` gives the codec of a supported type; a field of any other
// type does not compile, which keeps scene data to what files can express.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/value.h"

namespace engine {

class TypeDesc;
class GameObject;
template <class T>
class TypeInfo;
template <class T>
const TypeDesc& typeOf();

// Given the id inside a reference, may replace it (instantiate remaps copies this way).
using RefVisitor = std::function<void(ObjectId& id)>;

// Reach into a Ref's id: only the registry and the copier need this.
struct RefAccess {
    template <class T>
    static ObjectId& id(Ref<T>& r) {
        return r.id_;
    }
};

enum class FieldKind {
    Bool,
    Int,
    Float,
    Text,
    Vec2,
    Vec3,
    Vec4,
    Rotation,
    Enum,
    Reference,
    List,
    Record
};

// Names of an enumeration's values for scene files, in order of their numbers. Specialise
// `EnumNames<E>` with `static constexpr std::string_view names[] = {...};`.
template <class E>
struct EnumNames;

class FieldCodec {
public:
    virtual ~FieldCodec() = default;
    virtual FieldKind kind() const = 0;
    // Shown by the checker: "float", "Ref<Transform>", "list of Objective", ...
    virtual std::string typeName() const = 0;
    virtual void copy(const void* from, void* to) const = 0;
    virtual void visitRefs(void*, const RefVisitor&) const {}
    // Scalars (bool, int, float, text, enum by number): read and write as a Value.
    virtual Value get(const void*) const { return {}; }
    virtual bool set(void*, const Value&) const { return false; }
    // Vectors and rotations: their floats (a rotation reads and writes Euler degrees).
    virtual int floatCount() const { return 0; }
    virtual void getFloats(const void*, float*) const {}
    virtual void setFloats(void*, const float*) const {}
    // Enumerations: value names in number order.
    virtual std::vector<std::string_view> enumNames() const { return {}; }
    // References: the target type; null for a reference to a game object.
    virtual const TypeDesc* referenceTarget() const { return nullptr; }
    virtual void setReference(void*, ObjectId) const {}
    // Lists: element codec, size, resize and element address.
    virtual const FieldCodec* element() const { return nullptr; }
    virtual std::size_t size(const void*) const { return 0; }
    virtual void resize(void*, std::size_t) const {}
    virtual void* at(void*, std::size_t) const { return nullptr; }
    // Records: their own description.
    virtual const TypeDesc* record() const { return nullptr; }
};

template <class X>
const FieldCodec& codecOf();

namespace detail {

template <class X, FieldKind K>
class ScalarCodec : public FieldCodec {
public:
    explicit ScalarCodec(std::string name) : name_(std::move(name)) {}
    FieldKind kind() const override { return K; }
    std::string typeName() const override { return name_; }
    void copy(const void* from, void* to) const override {
        *static_cast<X*>(to) = *static_cast<const X*>(from);
    }
    Value get(const void* v) const override { return Value(*static_cast<const X*>(v)); }
    bool set(void* v, const Value& value) const override {
        if (auto* p = std::get_if<X>(&value)) return *static_cast<X*>(v) = *p, true;
        if constexpr (std::is_same_v<X, float>) {  // whole numbers are fine where a float goes
            if (auto* i = std::get_if<int>(&value))
                return *static_cast<X*>(v) = static_cast<float>(*i), true;
        }
        return false;
    }

private:
    std::string name_;
};

template <class X>
class VecCodec : public FieldCodec {
public:
    static constexpr int N = X::length();
    FieldKind kind() const override {
        return N == 2 ? FieldKind::Vec2 : N == 3 ? FieldKind::Vec3 : FieldKind::Vec4;
    }
    std::string typeName() const override { return "vector" + std::to_string(N); }
    void copy(const void* from, void* to) const override {
        *static_cast<X*>(to) = *static_cast<const X*>(from);
    }
    int floatCount() const override { return N; }
    void getFloats(const void* v, float* out) const override {
        for (int i = 0; i < N; ++i) out[i] = (*static_cast<const X*>(v))[i];
    }
    void setFloats(void* v, const float* in) const override {
        for (int i = 0; i < N; ++i) (*static_cast<X*>(v))[i] = in[i];
    }
};

class RotationCodec : public FieldCodec {
public:
    FieldKind kind() const override { return FieldKind::Rotation; }
    std::string typeName() const override { return "rotation (Euler degrees)"; }
    void copy(const void* from, void* to) const override {
        *static_cast<glm::quat*>(to) = *static_cast<const glm::quat*>(from);
    }
    int floatCount() const override { return 3; }
    void getFloats(const void* v, float* out) const override;
    void setFloats(void* v, const float* in) const override;
};

template <class E>
class EnumCodec : public FieldCodec {
public:
    FieldKind kind() const override { return FieldKind::Enum; }
    std::string typeName() const override { return "enumeration"; }
    void copy(const void* from, void* to) const override {
        *static_cast<E*>(to) = *static_cast<const E*>(from);
    }
    Value get(const void* v) const override {
        return Value(static_cast<int>(*static_cast<const E*>(v)));
    }
    bool set(void* v, const Value& value) const override {
        auto* i = std::get_if<int>(&value);
        if (!i || *i < 0 || static_cast<std::size_t>(*i) >= std::size(EnumNames<E>::names))
            return false;
        *static_cast<E*>(v) = static_cast<E>(*i);
        return true;
    }
    std::vector<std::string_view> enumNames() const override {
        return {std::begin(EnumNames<E>::names), std::end(EnumNames<E>::names)};
    }
};

template <class T>
class RefCodec : public FieldCodec {
public:
    FieldKind kind() const override { return FieldKind::Reference; }
    std::string typeName() const override;
    void copy(const void* from, void* to) const override {
        *static_cast<Ref<T>*>(to) = *static_cast<const Ref<T>*>(from);
    }
    void visitRefs(void* v, const RefVisitor& visit) const override {
        visit(RefAccess::id(*static_cast<Ref<T>*>(v)));
    }
    const TypeDesc* referenceTarget() const override;
    void setReference(void* v, ObjectId id) const override {
        // Only an object of the right type may be stored; anything else leaves it null.
        Object* o = objectdb::resolve(id);
        *static_cast<Ref<T>*>(v) = Ref<T>(dynamic_cast<T*>(o));
    }
};

template <class X>
class ListCodec : public FieldCodec {
public:
    FieldKind kind() const override { return FieldKind::List; }
    std::string typeName() const override { return "list of " + codecOf<X>().typeName(); }
    void copy(const void* from, void* to) const override {
        auto& dst = *static_cast<std::vector<X>*>(to);
        const auto& src = *static_cast<const std::vector<X>*>(from);
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) codecOf<X>().copy(&src[i], &dst[i]);
    }
    void visitRefs(void* v, const RefVisitor& visit) const override {
        for (auto& e : *static_cast<std::vector<X>*>(v)) codecOf<X>().visitRefs(&e, visit);
    }
    const FieldCodec* element() const override { return &codecOf<X>(); }
    std::size_t size(const void* v) const override {
        return static_cast<const std::vector<X>*>(v)->size();
    }
    void resize(void* v, std::size_t n) const override {
        static_cast<std::vector<X>*>(v)->resize(n);
    }
    void* at(void* v, std::size_t i) const override {
        return &(*static_cast<std::vector<X>*>(v))[i];
    }
};

template <class R>
class RecordCodec : public FieldCodec {
public:
    FieldKind kind() const override { return FieldKind::Record; }
    std::string typeName() const override;
    void copy(const void* from, void* to) const override;
    void visitRefs(void* v, const RefVisitor& visit) const override;
    const TypeDesc* record() const override { return &typeOf<R>(); }
};

template <class X>
struct IsVector : std::false_type {};
template <class X>
struct IsVector<std::vector<X>> : std::true_type {
    using Element = X;
};
template <class X>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

}  // namespace detail

template <class X>
const FieldCodec& codecOf() {
    using namespace detail;
    if constexpr (std::is_same_v<X, bool>) {
        static const ScalarCodec<bool, FieldKind::Bool> c("bool");
        return c;
    } else if constexpr (std::is_same_v<X, int>) {
        static const ScalarCodec<int, FieldKind::Int> c("int");
        return c;
    } else if constexpr (std::is_same_v<X, float>) {
        static const ScalarCodec<float, FieldKind::Float> c("float");
        return c;
    } else if constexpr (std::is_same_v<X, std::string>) {
        static const ScalarCodec<std::string, FieldKind::Text> c("text");
        return c;
    } else if constexpr (std::is_same_v<X, glm::vec2> || std::is_same_v<X, glm::vec3> ||
                         std::is_same_v<X, glm::vec4>) {
        static const VecCodec<X> c;
        return c;
    } else if constexpr (std::is_same_v<X, glm::quat>) {
        static const RotationCodec c;
        return c;
    } else if constexpr (std::is_enum_v<X>) {
        static const EnumCodec<X> c;
        return c;
    } else if constexpr (IsRef<X>::value) {
        static const RefCodec<typename IsRef<X>::Target> c;
        return c;
    } else if constexpr (IsVector<X>::value) {
        static const ListCodec<typename IsVector<X>::Element> c;
        return c;
    } else {
        static_assert(
            requires(TypeInfo<X> & t) { X::describe(t); },
            "a field must be a scalar, vector, rotation, enum, Ref, list or a described record");
        static const RecordCodec<X> c;
        return c;
    }
}

}  // namespace engine
