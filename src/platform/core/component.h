#pragma once
// A component: a piece of data or behaviour attached to one game object. It lives exactly as
// long as its object (or until it is removed on its own) and is owned by it.
#include <string>

#include "platform/core/object.h"
#include "platform/core/type_registry.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    // The object's name and tag (components have no names of their own).
    const std::string& name() const;
    const std::string& tag() const;
    const TypeDesc& type() const { return *type_; }
    // True from the moment its removal is asked for until it goes at the end of the frame.
    bool removalPending() const { return removalPending_; }
    // Another component on the same object.
    template <class T>
    T* getComponent() const;
    // This component as a T, or null when it is none: by the identity of its described type,
    // and for a class with subclasses by the answer its type keeps for T (found by a cast the
    // first time it is asked), never by comparing type names on every call.
    template <class T>
    T* as() {
        using Plain = std::remove_cv_t<T>;
        if constexpr (std::is_same_v<Plain, Component>) {
            return this;
        } else if constexpr (!std::is_base_of_v<Component, Plain>) {
            return dynamic_cast<T*>(this);  // an interface beside Component
        } else {
            const TypeDesc& wanted = typeOf<Plain>();
            if (type_ == &wanted) return static_cast<T*>(this);
            if constexpr (std::is_final_v<Plain>) {
                return nullptr;
            } else {
                int known = type_->knownIsA(wanted);
                if (known < 0) {
                    known = dynamic_cast<Plain*>(this) != nullptr;
                    type_->rememberIsA(wanted, known != 0);
                }
                return known ? static_cast<T*>(this) : nullptr;
            }
        }
    }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend class DetachedScene;
    GameObject* owner_ = nullptr;
    const TypeDesc* type_ = nullptr;
    bool removalPending_ = false;
};

}  // namespace engine
