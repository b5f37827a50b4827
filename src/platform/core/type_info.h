#pragma once
// Template half of the type registry: the `TypeInfo<T>` builder that `describe` functions
// fill, and `typeOf<T>()`. Included by type_registry.h; not meant to be included alone.
#include <typeinfo>

#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace engine {

class Gui;

std::string demangledName(const std::type_info& type);
void rotationToEuler(const glm::quat& q, float* degrees);
glm::quat rotationFromEuler(const float* degrees);

namespace detail {

// True unless T (or a class between it and Behaviour) declares the hook. A hook that is
// not publicly visible cannot be checked and counts as overridden.
#define ENGINE_OVERRIDES_HOOK(hook, Signature)                     \
    template <class T>                                             \
    constexpr bool overrides_##hook() {                            \
        if constexpr (requires { &T::hook; })                      \
            return !std::is_same_v<decltype(&T::hook), Signature>; \
        else                                                       \
            return true;                                           \
    }
ENGINE_OVERRIDES_HOOK(update, void (Behaviour::*)())
ENGINE_OVERRIDES_HOOK(fixedUpdate, void (Behaviour::*)())
ENGINE_OVERRIDES_HOOK(lateUpdate, void (Behaviour::*)())
ENGINE_OVERRIDES_HOOK(onGUI, void (Behaviour::*)(Gui&))
#undef ENGINE_OVERRIDES_HOOK

template <class A>
using ArgOf = std::remove_cvref_t<A>;

template <class A>
constexpr std::size_t argumentIndex() {
    if constexpr (std::is_same_v<A, bool>)
        return 1;
    else if constexpr (std::is_same_v<A, int>)
        return 2;
    else if constexpr (std::is_same_v<A, float>)
        return 3;
    else if constexpr (std::is_same_v<A, std::string>)
        return 4;
    else if constexpr (std::is_same_v<A, Ref<GameObject>>)
        return 5;
    else
        static_assert(sizeof(A) == 0,
                      "a method sent by name takes bool, int, float, text or Ref<GameObject>");
}

// Converts a message argument to A; a whole number goes where a float is asked for.
template <class A>
bool convertArgument(const Value& v, A& out) {
    if (auto* p = std::get_if<A>(&v)) return out = *p, true;
    if constexpr (std::is_same_v<A, float>) {
        if (auto* i = std::get_if<int>(&v)) return out = static_cast<float>(*i), true;
    }
    return false;
}

}  // namespace detail

template <class T>
class TypeInfo {
public:
    explicit TypeInfo(TypeDesc& desc) : d_(desc) {}

    TypeInfo& name(std::string name) {
        d_.name_ = std::move(name);
        return *this;
    }

    // Takes over the fields and methods that a base class describes.
    template <class Base>
    requires std::is_base_of_v<Base, T> TypeInfo& base() {
        const TypeDesc& b = typeOf<Base>();
        for (const FieldDesc& f : b.fields()) {
            auto inner = f.address;
            d_.fields_.push_back({f.name, f.codec, [inner](void* self) {
                                      return inner(static_cast<Base*>(static_cast<T*>(self)));
                                  }});
        }
        for (const MethodDesc& m : b.methods_) d_.methods_.push_back(m);
        for (const RuleDesc& r : b.rules_) {
            auto inner = r.check;
            d_.rules_.push_back({[inner](const void* self, RuleReport& report) {
                inner(static_cast<const Base*>(static_cast<const T*>(self)), report);
            }});
        }
        return *this;
    }

    // A content rule for the checker (see RuleDesc).
    TypeInfo& rule(std::function<void(const T& self, RuleReport& report)> check) {
        d_.rules_.push_back({[check = std::move(check)](const void* self, RuleReport& report) {
            check(*static_cast<const T*>(self), report);
        }});
        return *this;
    }

    template <class X>
    TypeInfo& field(std::string name, X T::*member) {
        d_.fields_.push_back({std::move(name), &codecOf<X>(), [member](void* self) -> void* {
                                  return &(static_cast<T*>(self)->*member);
                              }});
        return *this;
    }

    // A method callable by name: no argument, or one of the message argument kinds. A method
    // that returns a routine is started as one on the receiving behaviour; any other result
    // is dropped.
    template <class R>
    TypeInfo& method(std::string name, R (T::*fn)()) {
        d_.methods_.push_back({std::move(name), 0, [fn](Component& c, const Value&, std::string&) {
                                   callAndStart(static_cast<T&>(c),
                                                [&](T& t) { return (t.*fn)(); });
                                   return true;
                               }});
        return *this;
    }
    template <class R, class A>
    TypeInfo& method(std::string name, R (T::*fn)(A)) {
        using Arg = detail::ArgOf<A>;
        d_.methods_.push_back(
            {std::move(name), detail::argumentIndex<Arg>(),
             [fn](Component& c, const Value& v, std::string& error) {
                 Arg arg{};
                 if (!detail::convertArgument(v, arg)) {
                     error = std::string("argument is ") + valueKindName(v) +
                             ", the method takes " +
                             valueKindName(
                                 Value(std::in_place_index<detail::argumentIndex<Arg>()>, Arg{}));
                     return false;
                 }
                 callAndStart(static_cast<T&>(c), [&](T& t) { return (t.*fn)(arg); });
                 return true;
             }});
        return *this;
    }

    // Filled by typeOf<T>() itself.
    void setComponentAccess() {
        d_.self_ = [](Component& c) -> void* { return static_cast<T*>(&c); };
    }
    void setFactory() {
        d_.create_ = [](GameObject& owner) -> Component& { return addTo(owner); };
    }
    void setBehaviourHooks() {
        d_.isBehaviour_ = true;
        d_.hooks_ = (detail::overrides_update<T>() ? kHookUpdate : 0u) |
                    (detail::overrides_fixedUpdate<T>() ? kHookFixedUpdate : 0u) |
                    (detail::overrides_lateUpdate<T>() ? kHookLateUpdate : 0u) |
                    (detail::overrides_onGUI<T>() ? kHookGui : 0u);
    }

private:
    // A template so that GameObject need only be complete where a factory is instantiated.
    template <class Owner>
    static Component& addTo(Owner& owner) {
        return owner.template addComponent<T>();
    }
    template <class Call>
    static void callAndStart(T& target, Call&& call) {
        using R = decltype(call(target));
        if constexpr (std::is_void_v<R>)
            call(target);
        else if constexpr (std::is_same_v<R, Routine>)
            target.startRoutine(call(target));
        else
            (void)call(target);  // called by name, the result has nowhere to go
    }

    TypeDesc& d_;
};

template <class T>
const TypeDesc& typeOf() {
    static const TypeDesc* desc = [] {
        auto* d = new TypeDesc();  // lives for the whole program, like the type itself
        TypeInfo<T> info(*d);
        info.name(demangledName(typeid(T)));
        if constexpr (requires(TypeInfo<T> & t) { T::describe(t); }) T::describe(info);
        if constexpr (std::is_base_of_v<Component, T>) info.setComponentAccess();
        // Types the engine makes itself (the transform) say so with kMadeByEngine.
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T> && !requires { T::kMadeByEngine; }) {
            info.setFactory();
        }
        if constexpr (std::is_base_of_v<Behaviour, T>) info.setBehaviourHooks();
        return d;
    }();
    return *desc;
}

template <class T>
void TypeRegistry::add() {
    add(typeOf<T>());
}

namespace detail {
template <class T>
std::string RefCodec<T>::typeName() const {
    if constexpr (std::is_same_v<T, GameObject>)
        return "Ref<GameObject>";
    else
        return "Ref<" + typeOf<T>().name() + ">";
}
template <class T>
const TypeDesc* RefCodec<T>::referenceTarget() const {
    if constexpr (std::is_same_v<T, GameObject>)
        return nullptr;
    else
        return &typeOf<T>();
}
template <class R>
std::string RecordCodec<R>::typeName() const {
    return typeOf<R>().name();
}
template <class R>
void RecordCodec<R>::copy(const void* from, void* to) const {
    typeOf<R>().copyFields(from, to);
}
template <class R>
void RecordCodec<R>::visitRefs(void* v, const RefVisitor& visit) const {
    typeOf<R>().visitRefs(v, visit);
}
}  // namespace detail

}  // namespace engine
