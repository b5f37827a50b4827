#pragma once
// A game object: a name, a tag, an active switch, a transform and its components. Objects
// are made and removed only through the Engine, which owns them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace engine {

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Waking, enabling and disabling of the behaviours below happen inside this call.
    void setActive(bool active);

    Transform& transform() const { return *transform_; }
    Engine& engine() const { return *engine_; }
    // True from the moment removal is asked for until the object goes at the end of the frame.
    bool removalPending() const { return removalPending_; }

    // Adds a component. On an active object a behaviour wakes (and is enabled) before this
    // returns.
    template <class T>
    T& addComponent() {
        static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>);
        auto owned = std::make_unique<T>();
        T& component = *owned;
        attach(std::move(owned), typeOf<T>());
        return component;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (T* t = c->as<T>(); t && !c->removalPending_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (T* t = c->as<T>(); t && !c->removalPending_) out.push_back(t);
        return out;
    }
    // This object's and its descendants', depth first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visitHierarchy(includeInactive, [&](const GameObject& o) {
            if (!found) found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visitHierarchy(includeInactive, [&](const GameObject& o) {
            for (T* t : o.getComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object's or the nearest ancestor's.
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }
    Component* getComponent(const TypeDesc& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    friend class DetachedScene;
    GameObject(Engine& engine, std::string name);
    // A new object with its transform, in no scene yet (the engine and detached scenes).
    static std::unique_ptr<GameObject> withTransform(Engine& engine, std::string name);
    void attach(std::unique_ptr<Component> component, const TypeDesc& type);
    // Calls `visit` on this object and its descendants in order until it returns false.
    template <class F>
    bool visitHierarchy(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        // Objects are never really const (the engine owns them); visitors may change them.
        if (!visit(const_cast<GameObject&>(*this))) return false;
        for (const Transform* c : transform_->children_)
            if (!c->gameObject().visitHierarchy(includeInactive, visit)) return false;
        return true;
    }

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool removalPending_ = false;
    bool keptAcrossLoads_ = false;  // on roots: lives in the engine's persistent set
    bool template_ = false;         // a prefab root the scene keeps for copies
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t poolIndex_ = 0;
};

inline Transform& Component::transform() const {
    return owner_->transform();
}

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace engine
