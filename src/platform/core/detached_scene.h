#pragma once
// A scene being built away from the world: objects made here are in no scene, are never
// woken and run no hook until the engine adopts the whole tree at a scene switch. This is
// what a scene loader fills, on a worker thread for a background load: nothing here touches
// the engine's lists, only the objects of this tree (and the thread-safe object directory).
//
// Contract for builders on a worker thread: use only this class, the objects and components
// it made, their fields (directly or through the type registry), `Transform`'s local pose
// setters and reads, and `Ref`s into this tree. Do not call `setActive`, `setEnabled`,
// `Transform::setParent`, `Engine` members or anything that logs; report faults by throwing.
//
// Templates (prefab roots) are kept by the scene for `instantiate` to copy: they are never
// part of the hierarchy, so they never wake, and nothing finds them by name, tag or type.
// A tree that is never adopted is freed whole by the destructor, on whichever thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace engine {

class Behaviour;
class Engine;

class DetachedScene {
public:
    explicit DetachedScene(Engine& engine) : engine_(&engine) {}
    ~DetachedScene();
    DetachedScene(DetachedScene&&) noexcept;
    DetachedScene& operator=(DetachedScene&&) noexcept;

    // A new object with its transform, under `parent` (an object of this tree) or a root.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // A new template root: copied by `instantiate`, never in the hierarchy itself.
    GameObject& createTemplate(std::string name);
    // The switches an object or behaviour has when the tree is adopted.
    static void setActiveSelf(GameObject& object, bool active);
    static void setEnabled(Behaviour& behaviour, bool enabled);
    // Room for `count` components (the transform included), for a loader that knows how many
    // an object will have: one allocation instead of one per doubling.
    static void reserveComponents(GameObject& object, std::size_t count);

    const std::vector<GameObject*>& roots() const { return roots_; }
    const std::vector<GameObject*>& templates() const { return templates_; }
    std::size_t objectCount() const { return objects_.size(); }
    Engine& engine() const { return *engine_; }

private:
    friend class Engine;
    GameObject& make(std::string name, Transform* parent);

    Engine* engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_, templates_;
};

}  // namespace engine
