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
