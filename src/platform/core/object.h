#pragma once
// Objects and the handles that refer to them.
//
// Every game object and every component is an `Object` with a slot in one process-wide
// object directory (like Box2D's ids or Godot's ObjectDB). A `Ref<T>` names a slot and the
// generation it had when the reference was taken; once the object is removed the slot's
// generation moves on and every `Ref` to it tests false. That is the only way to hold on to
// another object past the current call: no raw pointers are kept, no shared ownership.
//
// Objects are made and used on the main thread, with one exception: a background scene load
// builds its detached objects on a worker thread (`DetachedScene`). So adding and removing
// slots take a lock, and resolving a handle is lock-free and safe while that happens. The
// directory never shrinks; a slot whose generation would wrap is retired instead of reused,
// so a stale handle can never come back to life.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 is never a live generation: a default id is null
    bool isNull() const { return generation == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

// Thrown when code uses a dead handle through `->` or `*`. The engine catches it at the
// boundary of every hook, routine step, scheduled call and message, writes an error line
// naming the place, and goes on with the next one: a logged fault, never a crash.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

private:
    ObjectId id_;
};

namespace objectdb {
// The live object in `id`'s slot, or null when it has been removed.
Object* resolve(ObjectId id);
// How many slots are live (for leak checks in tests).
std::size_t liveCount();
}  // namespace objectdb

struct RefAccess;
[[noreturn]] void throwDeadHandle(const char* typeName);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    Ref(const T& target) : id_(static_cast<const Object&>(target).id()) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or null once it has been removed. Never throws.
    T* get() const { return static_cast<T*>(objectdb::resolve(id_)); }
    explicit operator bool() const { return get() != nullptr; }
    // Using a dead handle is a checked error: it throws `EngineError`, which the engine logs.
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* p = get();
        if (!p) throwDeadHandle(typeid(T).name());
        return *p;
    }

    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    friend struct RefAccess;
    ObjectId id_;
};

// A handle to `U` from a handle to one of its bases; null when the target is not a `U`.
template <class U, class T>
Ref<U> refCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    std::size_t operator()(engine::ObjectId id) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{id.slot} << 32) | id.generation);
    }
};
