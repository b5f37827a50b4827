/*
 * Makes objects and links them by writing their fields directly, so no hook runs while a tree is
 * built. `objects_` owns every object in order of creation; the root and template lists and the
 * parent links are plain pointers into it. A parent has to exist before its child is made, which
 * is why freeing from the back removes children first.
 */
#include "platform/core/detached_scene.h"

#include "platform/core/behaviour.h"

namespace engine {

DetachedScene::~DetachedScene() {
    // Children go before their parents, as the engine frees a removed tree.
    while (!objects_.empty()) objects_.pop_back();
}

DetachedScene::DetachedScene(DetachedScene&&) noexcept = default;
DetachedScene& DetachedScene::operator=(DetachedScene&&) noexcept = default;

GameObject& DetachedScene::make(std::string name, Transform* parent) {
    objects_.push_back(GameObject::withTransform(*engine_, std::move(name)));
    GameObject& o = *objects_.back();
    if (parent) {
        // Both ends of the link must be set together.
        o.transform_->parent_ = parent;
        parent->children_.push_back(o.transform_);
    }
    return o;
}

GameObject& DetachedScene::createObject(std::string name, Transform* parent) {
    GameObject& o = make(std::move(name), parent);
    if (!parent) roots_.push_back(&o);
    return o;
}

GameObject& DetachedScene::createTemplate(std::string name) {
    GameObject& o = make(std::move(name), nullptr);
    o.template_ = true;
    templates_.push_back(&o);
    return o;
}

void DetachedScene::setActiveSelf(GameObject& object, bool active) {
    object.activeSelf_ = active;
}

void DetachedScene::reserveComponents(GameObject& object, std::size_t count) {
    object.components_.reserve(count);
}

void DetachedScene::setEnabled(Behaviour& behaviour, bool enabled) {
    behaviour.enabled_ = enabled;
}

}  // namespace engine
