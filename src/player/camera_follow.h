#pragma once
// CameraFollow: a camera (or any object) that trails a target on the ground plane. Every
// physics step it moves a tenth of the way toward (target x, its own y, target z + ZOffset),
// so it keeps its height and closes at a pace set by the physics step rate, not the frame
// rate. Its rotation is never changed. Without a target it stays where it is.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace outrider {

class CameraFollow : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float ZOffset = 0;  // world units added to the target's z; negative trails behind it

    void fixedUpdate() override;

    static void describe(engine::TypeInfo<CameraFollow>& t);

private:
    bool reported_ = false;  // runtime state: the missing target was reported
};

}  // namespace outrider
