#include "platform/packages/rpg/follow_camera.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine {

namespace {

// The camera the toolkit made for the player: one per engine, for its whole run, like the
// player.
struct RegisteredMainCamera {
    Ref<GameObject> camera;
};

void checkFollowCamera(const FollowCamera& self, RuleReport& report) {
    if (self.distance < 0)
        report.warning("distance", "a distance below 0 puts the camera ahead of its target");
}

}  // namespace

void FollowCamera::describe(TypeInfo<FollowCamera>& t) {
    t.name("FollowCamera")
        .field("target", &FollowCamera::target)
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .rule(checkFollowCamera);
}

GameObject* FollowCamera::registeredMainCamera(const Engine& engine) {
    const auto* registered = engine.findRecord<RegisteredMainCamera>();
    return registered ? registered->camera.get() : nullptr;
}

void FollowCamera::registerMainCamera(Engine& engine, GameObject* camera) {
    engine.record<RegisteredMainCamera>().camera = Ref<GameObject>(camera);
}

void FollowCamera::shake(float strength, float duration) {
    if (isShaking() || !(duration > 0)) return;
    shakeStrength_ = std::fabs(strength);
    shakeLeft_ = duration;
}

void FollowCamera::takeBackOffset() {
    Transform& self = transform();
    // Written since by someone else (a rig placing the camera): that pose is the rest pose.
    if (offset_ != glm::vec3(0.f) && self.localPosition() == leftAt_)
        self.setLocalPosition(restAt_);
    offset_ = glm::vec3(0.f);
}

void FollowCamera::lateUpdate() {
    Transform& self = transform();
    if (const Transform* followed = target.get()) {
        const glm::vec3 at = followed->position();
        self.setPosition(at - groundHeading(*followed) * distance + glm::vec3(0, height, 0));
        self.lookAt(at);
        offset_ = glm::vec3(0.f);  // placed afresh: nothing to take back
    } else {
        takeBackOffset();
    }
    if (!isShaking()) return;

    Random& random = engine().random();
    const float dx = random.range(-shakeStrength_, shakeStrength_);
    const float dy = random.range(-shakeStrength_, shakeStrength_);
    offset_ = self.right() * dx + self.up() * dy;
    restAt_ = self.localPosition();
    self.setPosition(self.position() + offset_);
    leftAt_ = self.localPosition();
    shakeLeft_ -= engine().time().deltaTime();
    // The last shaking frame: the camera comes to rest in the next lateUpdate.
    if (shakeLeft_ < 1e-6f) shakeLeft_ = 0;
}

void FollowCamera::onDisable() {
    takeBackOffset();
}

}  // namespace engine
