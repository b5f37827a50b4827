#pragma once
// The type registry: one description per component (and record) type, filled once, beside
// the class, by its `describe` function:
//
//     void CheckPointSystem::describe(TypeInfo<CheckPointSystem>& t) {
//         t.name("CheckPointSystem")
//          .field("trigger", &CheckPointSystem::trigger)
//          .method("TaskOK", &CheckPointSystem::TaskOK);
//     }
//
// It serves everything that works by name: scene files and the content checker (fields),
// button wiring, messages and scheduled calls (methods), and `instantiate`, which copies the
// described fields of every component and remaps the references inside the copy.
// Types are described lazily the first time `typeOf<T>()` is asked for; `TypeRegistry::add`
// makes a type findable by name (the scene loader creates components that way).
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/core/value.h"

namespace engine {

class Component;
class Behaviour;
class GameObject;
template <class T>
class TypeInfo;

// Which hooks a behaviour type overrides: the engine lists a behaviour only for the
// passes it takes part in, so a type without `update` costs nothing per frame.
enum HookBits : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookGui = 1u << 3,
};

struct FieldDesc {
    std::string name;
    const FieldCodec* codec;
    // The field inside an object of the described type.
    std::function<void*(void* object)> address;
};

struct MethodDesc {
    std::string name;
    // Which argument the method takes; monostate means none.
    std::size_t argumentKind = 0;
    // Calls it; returns false (and says why in `error`) when the argument does not fit.
    std::function<bool(Component&, const Value&, std::string& error)> call;
};

// Where a content rule reports what is wrong with a component or record it checks. `where`
// is a path below the checked value, field names and list indices joined by "/" ("lvls/2"),
// empty for the value as a whole; the checker turns it into the file and JSON pointer.
class RuleReport {
public:
    virtual void problem(std::string_view where, std::string message) = 0;
    // Content that loads and plays, but likely not as meant; it does not fail the check.
    virtual void warning(std::string_view where, std::string message) = 0;
    // The roots of the scene file being checked (what a rule about the scene as a whole, such
    // as "an agent needs a navigation mesh", looks through); null for prefabs and settings,
    // whose objects end up in scenes not known here.
    virtual const std::vector<GameObject*>* sceneRoots() const { return nullptr; }
    // Whether the content has a scene of that name (for rules about scenes loaded by name);
    // true when the rule runs where the content's scenes are not known.
    virtual bool hasScene(std::string_view) const { return true; }
    // The roots of another scene of the content, built for the check (for rules across
    // scenes); null when there is no such scene or the scenes are not known here.
    virtual const std::vector<GameObject*>* rootsOfScene(std::string_view) const { return nullptr; }

protected:
    ~RuleReport() = default;
};

// A rule of the game about content ("level objects have distinct names"), registered beside
// the type's fields and run by the content checker on every loaded component or record of
// the type. It reads the value (and, for a component, its object and what it refers to) and
// reports; it must not change anything.
struct RuleDesc {
    std::function<void(const void* self, RuleReport& report)> check;
};

class TypeDesc {
public:
    const std::string& name() const { return name_; }
    const std::vector<FieldDesc>& fields() const { return fields_; }
    const FieldDesc* field(std::string_view name) const;
    const MethodDesc* method(std::string_view name) const;
    const std::vector<RuleDesc>& rules() const { return rules_; }
    std::uint32_t hooks() const { return hooks_; }
    bool isBehaviour() const { return isBehaviour_; }
    bool isComponent() const { return static_cast<bool>(create_); }
    // A fresh component of this type on `owner` (components only).
    Component& create(GameObject& owner) const { return create_(owner); }
    // The described object inside a component of this type (what field addresses take).
    void* self(Component& c) const { return self_(c); }
    // Copies every described field from `from` to `to` (objects of this type).
    void copyFields(const void* from, void* to) const;
    // Visits every reference held in the described fields, records included.
    void visitRefs(void* object, const RefVisitor& visit) const;
    // Whether a component of this type is also a `base` (a class it derives from): 1 or 0 as
    // remembered, -1 when not yet asked. Lookups by type ask this instead of casting each
    // time. Answers are kept for the life of the program, safely from any thread; a type asked
    // about more bases than it has room for is answered by casting.
    int knownIsA(const TypeDesc& base) const {
        const auto wanted = reinterpret_cast<std::uintptr_t>(&base);
        for (const auto& slot : knownBases_) {
            const std::uintptr_t entry = slot.load(std::memory_order_acquire);
            if (entry == 0) return -1;
            if ((entry & ~std::uintptr_t{1}) == wanted) return static_cast<int>(entry & 1);
        }
        return -1;
    }
    void rememberIsA(const TypeDesc& base, bool is) const {
        const auto wanted = reinterpret_cast<std::uintptr_t>(&base);
        const std::uintptr_t entry = wanted | (is ? 1u : 0u);
        for (auto& slot : knownBases_) {
            std::uintptr_t seen = 0;
            if (slot.compare_exchange_strong(seen, entry, std::memory_order_acq_rel)) return;
            if ((seen & ~std::uintptr_t{1}) == wanted) return;
        }
    }

private:
    template <class T>
    friend class TypeInfo;
    std::string name_;
    std::vector<FieldDesc> fields_;
    std::vector<MethodDesc> methods_;
    std::vector<RuleDesc> rules_;
    std::uint32_t hooks_ = 0;
    bool isBehaviour_ = false;
    std::function<Component&(GameObject&)> create_;
    std::function<void*(Component&)> self_;
    // Answers of knownIsA: a base's description with the answer in the lowest bit (type
    // descriptions are aligned, so that bit is free); 0 for an empty slot.
    mutable std::array<std::atomic<std::uintptr_t>, 16> knownBases_{};
};

class TypeRegistry {
public:
    static TypeRegistry& global();
    // Adding the same type again is fine; another type under a name already taken is a
    // programmer error (EngineError).
    template <class T>
    void add();
    void add(const TypeDesc& type);
    // The type a scene file names; null when no such type was added.
    const TypeDesc* find(std::string_view name) const;
    std::vector<const TypeDesc*> all() const;

private:
    // Looked up by string_view (the loader's keys point into the parsed file): no temporary
    // string per lookup.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, const TypeDesc*, NameHash, std::equal_to<>> byName_;
};

// The description of T, made on first use from T::describe (when T has one).
template <class T>
const TypeDesc& typeOf();

}  // namespace engine

#include "platform/core/type_info.h"
