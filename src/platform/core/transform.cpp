/*
 * Places objects in a tree of transforms and converts between local and world poses. Only local
 * position, rotation and scale are stored; the world getters recurse through the parents on each
 * call, and the world setters convert back through the parent before storing. Writes to a local
 * value stamp the transform with the pose epoch, so code mirroring poses can tell what moved.
 * Changes of parent or sibling order also go through the engine, which holds the lists of roots.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"

namespace engine {

// Defined in type_registry.cpp, where the rotation codec uses the same pair, so angles set here
// and angles in stored fields follow one convention.
void rotationToEuler(const glm::quat& q, float* degrees);
glm::quat rotationFromEuler(const float* degrees);

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

std::size_t Transform::siblingIndex() const {
    if (parent_) {
        auto& c = parent_->children_;
        return static_cast<std::size_t>(std::find(c.begin(), c.end(), this) - c.begin());
    }
    auto& roots = engine().rootsOf(gameObject());
    return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), &gameObject()) -
                                    roots.begin());
}

namespace {
// The index counts places after the item has been taken out: moving b to 2 in a, b, c, d leaves a,
// c, d and then gives a, c, b, d. An index past the end puts the item last.
template <class T>
void moveTo(std::vector<T*>& list, T* item, std::size_t index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), item);
}
}  // namespace

void Transform::setSiblingIndex(std::size_t index) {
    engine().structureChanged();  // searches go in hierarchy order
    if (parent_)
        moveTo(parent_->children_, this, index);
    else
        moveTo(engine().rootsOf(gameObject()), &gameObject(), index);
}

// A transform counts as its own child here; setParent relies on that to refuse an object as its
// own parent.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

bool Transform::setParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) return true;
    Engine& e = engine();
    // A cycle would make every walk up the parents, such as root() or path(), run for ever.
    if (newParent && newParent->isChildOf(*this)) {
        e.reportError(this, "setParent",
                      "'" + newParent->name() + "' is '" + name() + "' or one of its children");
        return false;
    }
    // World values are read before the detach, because they are worked out through the old parent.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    // An object taken out to the roots stays in the scene its old root belonged to.
    const bool wasKept = root().gameObject().keptAcrossLoads_;
    e.detachFromParent(gameObject());
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
        gameObject().keptAcrossLoads_ = false;
    } else {
        gameObject().keptAcrossLoads_ = wasKept;
        e.rootsOf(gameObject()).push_back(&gameObject());
    }
    if (keepWorldPose) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        // Scale is divided out per axis: world 6 under a parent of 2 is stored as 3. An axis the
        // parent flattens to 0 cannot be divided, so it takes the world value.
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        for (int i = 0; i < 3; ++i)
            localScale_[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    // Needed even when no local value was written, since a new parent alone moves the object in
    // the world.
    touch();
    e.hierarchyChanged(gameObject());
    return true;
}

std::string Transform::path() const {
    std::string path = name();
    for (const Transform* t = parent(); t; t = t->parent()) path = t->name() + "/" + path;
    return path;
}

// Goes down one name at a time and takes the first child that matches, without returning to try a
// later child of the same name. An empty path gives null, and "a/" finds the same child as "a".
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : at->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

glm::vec3 Transform::localEulerAngles() const {
    float d[3];
    rotationToEuler(localRotation_, d);
    return {d[0], d[1], d[2]};
}
void Transform::setLocalEulerAngles(glm::vec3 degrees) {
    const float d[3] = {degrees.x, degrees.y, degrees.z};
    localRotation_ = rotationFromEuler(d);
    touch();
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Read right to left: scale, then rotate, then move, so the offset is not affected by the
    // object's own scale or rotation.
    glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.f))
                   : localPosition_;
}
void Transform::setPosition(glm::vec3 world) {
    localPosition_ =
        parent_ ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(world, 1.f))
                : world;
    touch();
}
glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}
void Transform::setRotation(glm::quat world) {
    // The parent's inverse goes on the left to undo rotation(), which puts the parent first.
    // Normalizing keeps rounding errors from building up over repeated writes.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    touch();
}
glm::vec3 Transform::eulerAngles() const {
    float d[3];
    rotationToEuler(rotation(), d);
    return {d[0], d[1], d[2]};
}
void Transform::setEulerAngles(glm::vec3 degrees) {
    const float d[3] = {degrees.x, degrees.y, degrees.z};
    setRotation(rotationFromEuler(d));
}
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.f));
}
glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.f));
}
// Rotation only, so unlike transformPoint the length is kept and neither scale nor position
// counts.
glm::vec3 Transform::transformDirection(glm::vec3 local) const {
    return rotation() * local;
}
glm::vec3 Transform::inverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(rotation()) * world;
}
glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}

void Transform::translate(glm::vec3 delta, bool inWorldSpace) {
    // A local delta is turned but not scaled: (0, 0, 2) on an object facing +x moves it by (2, 0,
    // 0) in the world.
    setPosition(position() + (inWorldSpace ? delta : transformDirection(delta)));
}

void Transform::rotate(glm::vec3 eulerDegrees, bool inWorldSpace) {
    const float d[3] = {eulerDegrees.x, eulerDegrees.y, eulerDegrees.z};
    const glm::quat q = rotationFromEuler(d);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (inWorldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(localRotation_ * q);
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
    const glm::vec3 to = target - position();
    if (glm::length(to) < 1e-6f) return;
    setRotation(lookRotation(to, worldUp));
}

// Turns the offset from the point, then the orientation by the same amount. With the point at the
// origin, 90 degrees about +y takes (0, 0, 2) to (2, 0, 0). The axis may have any length but zero.
void Transform::rotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

glm::vec3 groundHeading(const Transform& t) {
    glm::vec3 f = t.forward();
    f.y = 0;
    const float len = glm::length(f);
    return len > 1e-6f ? f / len : glm::vec3(0.f, 0.f, 1.f);
}

glm::quat lookRotation(glm::vec3 forward, glm::vec3 up) {
    if (glm::length(forward) < 1e-9f) return glm::quat(1.f, 0.f, 0.f, 0.f);
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    // With forward along up the cross product vanishes and could not be normalized; for the
    // default up, +z crossed with forward gives a sideways axis along x.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);  // looking along up
    r = glm::normalize(r);
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));  // columns: where x, y, z go
}

}  // namespace engine
