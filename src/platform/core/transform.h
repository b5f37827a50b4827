#pragma once
// Position, rotation and scale of a game object, relative to its parent, and its place in
// the hierarchy. Every object has exactly one, created with it. World values are worked out
// from the parents on demand (hierarchies here are shallow).
//
// The hierarchy pointers it hands out are for the current call only; keep a Ref<Transform>.
#include <atomic>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace engine {

class Transform final : public Component {
public:
    static constexpr bool kMadeByEngine = true;  // one per object, made with it

    // Hierarchy. A root's sibling index is its place among the scene's roots.
    Transform* parent() const { return parent_; }
    Transform& root();
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t index) const;
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    // Moves this object under `parent` (null: to the roots). With `keepWorldPose` the world
    // position, rotation and scale stay as they were. Refused (with an error line) when it
    // would make the object its own ancestor.
    bool setParent(Transform* parent, bool keepWorldPose = true);
    bool isChildOf(const Transform& ancestor) const;
    // The direct child with this name, or a path of names "a/b/c"; null when none.
    Transform* find(std::string_view path) const;
    // The names from the root down to this one, joined by "/" ("Canvas/Pause Menu/Resume"):
    // the path that Engine::findByPath finds this object by, and messages name it with.
    std::string path() const;

    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        touch();
    }
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(glm::quat r) {
        localRotation_ = glm::normalize(r);
        touch();
    }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 s) {
        localScale_ = s;
        touch();
    }
    // Euler angles in degrees (applied z, then x, then y, as the usual engines do).
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    void setPosition(glm::vec3 world);
    glm::quat rotation() const;
    void setRotation(glm::quat world);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(glm::vec3 degrees);
    // World scale, ignoring any shear a rotated parent with uneven scale would add.
    glm::vec3 lossyScale() const;

    glm::mat4 localToWorldMatrix() const;
    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;
    glm::vec3 transformDirection(glm::vec3 local) const;
    glm::vec3 inverseTransformDirection(glm::vec3 world) const;
    // World axes: forward is +z, up is +y, right is +x (left-handed, y up).
    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

    void translate(glm::vec3 delta, bool inWorldSpace = false);
    // Rotates by Euler degrees about the local axes (or the world axes).
    void rotate(glm::vec3 eulerDegrees, bool inWorldSpace = false);
    // Turns +z toward `target`, keeping `worldUp` up.
    void lookAt(glm::vec3 target, glm::vec3 worldUp = {0.f, 1.f, 0.f});
    // Turns this transform (position and orientation) by `degrees` about the axis through
    // `point`.
    void rotateAround(glm::vec3 point, glm::vec3 axis, float degrees);

    // Change tracking for whatever mirrors poses elsewhere (physics keeps its own copy of every
    // collider's pose). Every write of a local value or the parent stamps the transform with
    // the current pose epoch; the mirror advances the epoch after it has synchronised, and on
    // its next pass asks whether this transform or any of its parents was written since.
    // Reading the epoch is a relaxed atomic load, so detached scenes may be built on workers.
    static std::uint32_t poseEpoch() { return poseEpoch_.load(std::memory_order_relaxed); }
    // Starts a new epoch and returns it; writes from now on are "since" it.
    static std::uint32_t advancePoseEpoch() {
        return poseEpoch_.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    bool poseWrittenSince(std::uint32_t epoch) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (static_cast<std::int32_t>(t->poseStamp_ - epoch) >= 0) return true;
        return false;
    }

private:
    friend class Engine;
    friend class GameObject;
    friend class DetachedScene;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    std::uint32_t poseStamp_ = poseEpoch();

    void touch() { poseStamp_ = poseEpoch(); }
    static inline std::atomic<std::uint32_t> poseEpoch_{1};
};

// The rotation whose +z faces along `forward` with `up` kept up: the identity for a zero
// forward, and any sideways axis when forward is along up.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = {0.f, 1.f, 0.f});

// The object's forward axis flat on the ground plane, of unit length: where a character, a
// mount or a car is heading, whatever its pitch (+z when it faces straight up or down).
glm::vec3 groundHeading(const Transform& t);

}  // namespace engine
