/*
 * Moves an object toward its target by a fixed share of the remaining gap in each physics step,
 * and warns once when there is no target.
 */
#include "player/camera_follow.h"

#include <glm/common.hpp>

#include "game_common/content_rules.h"
#include "platform/core/engine.h"

namespace outrider {

namespace {

// How far toward the desired point the follower moves in one physics step.
constexpr float kFollowFactor = 0.1f;

void checkCameraFollow(const CameraFollow& self, engine::RuleReport& report) {
    rules::assigned(self.target, "target", report);
}

}  // namespace

void CameraFollow::describe(engine::TypeInfo<CameraFollow>& t) {
    t.name("CameraFollow")
        .field("target", &CameraFollow::target)
        .field("ZOffset", &CameraFollow::ZOffset)
        .rule(checkCameraFollow);
}

void CameraFollow::fixedUpdate() {
    engine::Transform* followed = target.get();
    if (!followed) {
        // `reported_` is not cleared again, so a target lost a second time adds no further line to
        // the log.
        if (!reported_)
            engine().log().warning("CameraFollow on '" + name() +
                                   "' has no target; it stays where it is");
        reported_ = true;
        return;
    }
    engine::Transform& self = transform();
    const glm::vec3 here = self.position();
    const glm::vec3 there = followed->position();
    const glm::vec3 desired{there.x, here.y, there.z + ZOffset};
    // The share is of what is left, so the steps shrink: from x 0 toward a target at 10 it reaches
    // 1, then 1.9, then 2.71.
    self.setPosition(glm::mix(here, desired, kFollowFactor));
}

}  // namespace outrider
