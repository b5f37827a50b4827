#pragma once
// What a widget does when it is clicked or changes value: its scene-wired calls and its code
// listeners.
//
// Scene wiring is a list of `PersistentCall`s, a field of the widget ("onClick" on a button,
// "onValueChanged" on a toggle or drop-down):
//     "onClick": [{"target": "gm", "component": "GameManager", "method": "OnPause"},
//                 {"target": "lvl", "component": "LevelSelection", "method": "setupLevel",
//                  "intArgument": 3}]
// Each call finds the first component of that type on the target object and calls the
// method by its registered name (the type registry, as messages do, but aimed at one
// component type). The method's own argument kind picks which stored argument it gets; with
// `passEventValue` it gets the event's value instead (a toggle's new state, a drop-down's new
// index). The call is made whether or not the target is active, like a direct call in code.
// A missing target, component or method, or an argument that does not fit, writes one error
// line naming the widget's object, and the next call goes on.
//
// Code listeners live in a `WidgetEvent`. A listener must not keep raw pointers past the
// call: capture `Ref`s, or bind a component with `addListener(component, &Type::method)`,
// which is skipped (and dropped) once that component is gone. Scene calls run first, then
// code listeners, each in the order added.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace engine {

struct PersistentCall {
    Ref<GameObject> target;
    std::string component;  // a registered component type name
    std::string method;     // a registered method name of that type
    // The argument, for a method that takes one: the field of the method's kind is used.
    bool boolArgument = false;
    int intArgument = 0;
    float floatArgument = 0.f;
    std::string stringArgument;
    Ref<GameObject> objectArgument;
    bool passEventValue = false;

    static void describe(TypeInfo<PersistentCall>& t);
};

// Runs `calls` for the event `eventName` of `source` (a widget); see the top of this file.
void invokePersistentCalls(Component& source, std::string_view eventName,
                           const std::vector<PersistentCall>& calls, const Value& eventValue = {});

struct ListenerId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(ListenerId, ListenerId) = default;
};

namespace detail {
// Identity of a bound member function, so a listener can be found again by owner and method.
struct MethodKey {
    const std::type_info* type = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};

    template <class M>
    static MethodKey of(M method) {
        static_assert(std::is_member_function_pointer_v<M> && sizeof(M) <= sizeof(bytes));
        MethodKey k;
        k.type = &typeid(M);
        std::memcpy(k.bytes.data(), &method, sizeof(M));
        return k;
    }
    friend bool operator==(const MethodKey& a, const MethodKey& b) {
        return a.type && b.type && *a.type == *b.type && a.bytes == b.bytes;
    }
};
void reportListenerError(const Component& source, std::string_view eventName,
                         std::string_view what);
}  // namespace detail

template <class... Args>
class WidgetEvent {
public:
    using Callback = std::function<void(Args...)>;

    explicit WidgetEvent(std::string eventName) : name_(std::move(eventName)) {}
    WidgetEvent(const WidgetEvent&) = delete;
    WidgetEvent& operator=(const WidgetEvent&) = delete;

    const std::string& name() const { return name_; }

    // A free listener. It may capture Refs and values, never raw pointers to objects.
    ListenerId addListener(Callback callback) { return add({}, {}, std::move(callback)); }
    // `owner.method(args...)`, for as long as `owner` exists. A method that returns a
    // routine starts it on `owner`. The same owner and method added twice run twice.
    template <class T, class C, class R>
    requires std::is_base_of_v<Component, T> && std::is_base_of_v<C, T> ListenerId
    addListener(T& owner, R (C::*method)(Args...)) {
        Ref<T> ref(owner);
        return add(owner.id(), detail::MethodKey::of(method), [ref, method](Args... args) {
            T& t = *ref;
            if constexpr (std::is_same_v<R, Routine>)
                t.startRoutine((static_cast<C&>(t).*method)(args...));
            else
                (static_cast<C&>(t).*method)(args...);
        });
    }
    template <class T, class C, class R>
    bool hasListener(const T& owner, R (C::*method)(Args...)) const {
        return find(owner.id(), detail::MethodKey::of(method)) != nullptr;
    }
    // Removes one listener; a listener removed while the event runs does not run after that.
    bool removeListener(ListenerId id) {
        for (auto& e : entries_)
            if (!e->removed && e->id == id) {
                drop(*e);
                settle();
                return true;
            }
        return false;
    }
    template <class T, class C, class R>
    bool removeListener(const T& owner, R (C::*method)(Args...)) {
        Entry* e = find(owner.id(), detail::MethodKey::of(method));
        if (e) drop(*e);
        settle();
        return e != nullptr;
    }
    void removeAllListeners() {
        for (auto& e : entries_) drop(*e);
        settle();
    }
    // Listeners that would run now: free ones, and bound ones whose owner is still there.
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const auto& e : entries_) n += alive(*e) ? 1 : 0;
        return n;
    }

    // Runs every listener in the order added. Listeners added meanwhile wait for the next
    // invoke. A listener that throws (a dead Ref used, say) gets an error line naming
    // `source` and this event; the others still run. `source` must outlive the call, which
    // it does: removal of objects and components waits for the end of the frame.
    void invoke(const Component& source, Args... args) {
        ++depth_;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entry* e = entries_[i].get();  // entries stay put while the list grows
            if (!alive(*e)) {
                if (!e->removed) drop(*e);
                continue;
            }
            try {
                e->callback(args...);
            } catch (const std::exception& ex) {
                detail::reportListenerError(source, name_, ex.what());
            } catch (...) {
                detail::reportListenerError(source, name_, "unknown error");
            }
        }
        --depth_;
        settle();
    }

private:
    struct Entry {
        ListenerId id;
        ObjectId owner;  // null for a free listener
        detail::MethodKey key;
        Callback callback;
        bool removed = false;
    };

    ListenerId add(ObjectId owner, detail::MethodKey key, Callback callback) {
        auto e = std::make_unique<Entry>();
        e->id = ListenerId{nextId_++};
        e->owner = owner;
        e->key = key;
        e->callback = std::move(callback);
        entries_.push_back(std::move(e));
        return entries_.back()->id;
    }
    static bool alive(const Entry& e) {
        return !e.removed && (e.owner.isNull() || objectdb::resolve(e.owner) != nullptr);
    }
    Entry* find(ObjectId owner, const detail::MethodKey& key) const {
        for (const auto& e : entries_)
            if (alive(*e) && e->owner == owner && e->key == key) return e.get();
        return nullptr;
    }
    // Removal marks an entry; the list is compacted once no invoke is walking it.
    void drop(Entry& e) {
        e.removed = true;
        holes_ = true;
    }
    void settle() {
        if (depth_ != 0 || !holes_) return;
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        holes_ = false;
    }

    std::string name_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint32_t nextId_ = 1;
    int depth_ = 0;
    bool holes_ = false;
};

}  // namespace engine
