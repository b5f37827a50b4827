/*
 * Places a follow camera behind a target once per frame, after the target has moved. The input
 * object names a camera state, that name is looked up in the state list, and the rig eases from
 * the values in use toward the ones found. Yaw is read back from the rig's own transform while
 * pitch is held in a member, and look input, a focused speaker or recentring then change them. The
 * finished rotation gives the offset from the pivot, which a sphere cast may shorten before the
 * position is set. The first frame with a target snaps into place, and later frames blend and turn
 * at limited speeds.
 */
#include "platform/packages/thirdperson/third_person_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/motion.h"
#include "platform/packages/thirdperson/planar_yaw.h"
#include "platform/packages/thirdperson/third_person_input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace engine {

using thirdperson::planarYaw;
using thirdperson::wrapAngle;

namespace {
// Planar speed (m/s) above which the target counts as moving, for recentring.
constexpr float kMovingSpeed = 0.1f;
// The pull-in sphere is never thinner than this (m), so a radius of 0 still casts.
constexpr float kSmallestRadius = 0.01f;

// The name comes from `b` at once; only the four numbers are mixed.
CameraStateSettings lerp(const CameraStateSettings& a, const CameraStateSettings& b, float t) {
    CameraStateSettings r = b;
    r.distance = a.distance + (b.distance - a.distance) * t;
    r.height = a.height + (b.height - a.height) * t;
    r.sideOffset = a.sideOffset + (b.sideOffset - a.sideOffset) * t;
    r.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
    return r;
}
}  // namespace

void CameraStateSettings::describe(TypeInfo<CameraStateSettings>& t) {
    t.name("CameraStateSettings")
        .field("name", &CameraStateSettings::name)
        .field("distance", &CameraStateSettings::distance)
        .field("height", &CameraStateSettings::height)
        .field("sideOffset", &CameraStateSettings::sideOffset)
        .field("fieldOfView", &CameraStateSettings::fieldOfView);
}

std::vector<CameraStateSettings> defaultCameraStates() {
    // The pivot sits above the head and to the left of the view, so the character stands low
    // and left of centre and what lies ahead (a speaker, an enemy) stays in sight.
    return {
        {"Default", 6.5f, 2.3f, 1.25f, 62.f}, {"Crouch", 5.f, 1.7f, 1.1f, 62.f},
        {"Riding", 8.f, 3.2f, 1.2f, 65.f},    {"Strafing", 4.f, 2.0f, 0.9f, 55.f},
        {"Aiming", 2.4f, 1.8f, 0.75f, 45.f},
    };
}

void ThirdPersonCamera::describe(TypeInfo<ThirdPersonCamera>& t) {
    t.name("ThirdPersonCamera")
        .field("target", &ThirdPersonCamera::target)
        .field("input", &ThirdPersonCamera::input)
        .field("states", &ThirdPersonCamera::states)
        .field("lookSensitivity", &ThirdPersonCamera::lookSensitivity)
        .field("minPitch", &ThirdPersonCamera::minPitch)
        .field("maxPitch", &ThirdPersonCamera::maxPitch)
        .field("recenterSpeed", &ThirdPersonCamera::recenterSpeed)
        .field("stateBlendSeconds", &ThirdPersonCamera::stateBlendSeconds)
        .field("wallMargin", &ThirdPersonCamera::wallMargin)
        .field("collisionRadius", &ThirdPersonCamera::collisionRadius)
        .field("focusAngle", &ThirdPersonCamera::focusAngle)
        .field("focusPitch", &ThirdPersonCamera::focusPitch)
        .field("focusTurnSpeed", &ThirdPersonCamera::focusTurnSpeed);
}

// Wrapping comes before the clamp: a rig tilted up and read as 350 becomes -10, while 350 itself
// would clamp to the largest pitch. The min and max calls keep the range valid for `std::clamp`
// even if the two limits are set the wrong way round.
void ThirdPersonCamera::awake() {
    float pitch = wrapAngle(transform().eulerAngles().x);
    pitch_ = std::clamp(pitch, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
}

ThirdPersonCamera* ThirdPersonCamera::main(Engine& e) {
    GameObject* tagged = e.findWithTag("MainCamera");
    return tagged ? tagged->getComponent<ThirdPersonCamera>() : nullptr;
}

void ThirdPersonCamera::setPitch(float degrees) {
    pitch_ = std::clamp(degrees, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
}

// An exact match wins at once; among several "Default" entries the last one is the fallback. The
// result usually refers into `states`, so it must not be held across a change to that list.
const CameraStateSettings& ThirdPersonCamera::settingsFor(std::string_view name) const {
    static const CameraStateSettings fallback{"Default"};
    const CameraStateSettings* byDefault = nullptr;
    for (const CameraStateSettings& s : states) {
        if (s.name == name) return s;
        if (s.name == "Default") byDefault = &s;
    }
    if (byDefault) return *byDefault;
    return states.empty() ? fallback : states.front();
}

ThirdPersonInput* ThirdPersonCamera::resolveInput() {
    if (ThirdPersonInput* i = input.get()) return i;
    if (const Transform* t = target.get()) {
        if (auto* i = t->gameObject().getComponentInParent<ThirdPersonInput>()) {
            // Remembered in the public field, so the search through the parents runs again only
            // when that reference is empty.
            input = i;
            return i;
        }
    }
    return nullptr;
}

float ThirdPersonCamera::pulledIn(Transform& followed, glm::vec3 pivot, glm::vec3 dir,
                                  float reach) const {
    const Physics* physics = engine().findService<Physics>();
    if (!physics) return reach;
    // The target's own colliders (and its mount's, while it rides one) are not in the way.
    const Transform& targetRoot = followed.root();
    auto own = [&targetRoot](const Collider& c) {
        const Transform& t = c.gameObject().transform();
        return &t == &targetRoot || t.isChildOf(targetRoot);
    };
    const std::optional<RaycastHit> hit = physics->sphereCast(
        pivot, std::max(kSmallestRadius, collisionRadius), dir, reach, QueryTriggers::Ignore, own);
    if (!hit) return reach;
    // With a margin of 0.1, a hit at 3 m gives 2.9 m, and one at 0.05 m gives 0, which puts the
    // rig on the pivot instead of beyond it.
    return std::clamp(hit->distance - wallMargin, 0.f, reach);
}

void ThirdPersonCamera::lateUpdate() {
    Transform* tgt = target.get();
    if (!tgt) return;
    const float dt = engine().time().deltaTime();
    const ThirdPersonInput* in = resolveInput();

    // Which state, and how far the blend toward it has gone.
    const CameraStateSettings& wanted = settingsFor(in ? in->cameraState() : "Default");
    if (!placed_) {
        from_ = to_ = applied_ = wanted;
        current_ = wanted.name;
        blend_ = 1.f;
    } else if (wanted.name != current_) {
        // Starting from the values in use, not from the old state's, keeps a change in mid-blend
        // free of jumps. The test compares resolved names, so two unknown states that both fall
        // back to "Default" start no new blend.
        from_ = applied_;
        to_ = wanted;
        current_ = wanted.name;
        blend_ = 0.f;
    } else {
        to_ = wanted;  // follow edits of the state's values
    }
    if (blend_ < 1.f)
        blend_ = stateBlendSeconds > 0 ? std::min(1.f, blend_ + dt / stateBlendSeconds) : 1.f;
    // Smoothstep: a quarter of the way through, 0.25 becomes about 0.16, and the slope is zero at
    // both ends.
    const float eased = blend_ * blend_ * (3.f - 2.f * blend_);
    applied_ = blend_ < 1.f ? lerp(from_, to_, eased) : to_;

    // Yaw from the rig's own heading; pitch kept here.
    const glm::vec3 targetPos = tgt->position();
    float yaw = planarYaw(transform().rotation());
    const Transform* speaker = focus_.get();
    if (speaker) {
        const glm::vec3 toSpeaker = speaker->position() - targetPos;
        if (glm::length(glm::vec2(toSpeaker.x, toSpeaker.z)) > 1e-3f) {
            // A speaker due +x lies at heading 90; with a `focusAngle` of 60 the view heads for
            // 30, leaving the speaker 60 degrees to its right.
            const float facing = glm::degrees(std::atan2(toSpeaker.x, toSpeaker.z)) - focusAngle;
            // A wrapped difference is at most 180 degrees, so a step of 360 completes the turn on
            // the first frame.
            const float step = placed_ ? focusTurnSpeed * dt : 360.f;
            yaw += moveTowards(0.f, wrapAngle(facing - yaw), step);
        }
        setPitch(moveTowards(pitch_, focusPitch, placed_ ? focusTurnSpeed * dt : 360.f));
    } else {
        const glm::vec2 look = in ? in->lookInput() : glm::vec2(0.f);
        // Look input is not scaled by the frame time: one unit turns the view by `lookSensitivity`
        // degrees in that frame.
        yaw += look.x * lookSensitivity;
        setPitch(pitch_ - look.y * lookSensitivity);
    }

    // Before the first placement `lastTargetPosition_` holds no real position, so the distance
    // moved would mean nothing.
    if (recenterSpeed > 0 && placed_ && dt > 0 && !speaker) {
        const glm::vec3 moved = targetPos - lastTargetPosition_;
        if (glm::length(glm::vec2(moved.x, moved.z)) > kMovingSpeed * dt) {
            const float facing = planarYaw(tgt->rotation());
            yaw += moveTowards(0.f, wrapAngle(facing - yaw), recenterSpeed * dt);
        }
    }
    // Stored during a focus too, so the first frame after it measures one frame's movement and not
    // the whole focus.
    lastTargetPosition_ = targetPos;

    Transform& self = transform();
    // Must come before `forward` and `right` are read, since the offset is built from this frame's
    // view.
    self.setEulerAngles({pitch_, yaw, 0.f});
    const glm::vec3 forward = self.forward();
    const glm::vec3 right = self.right();
    const glm::vec3 pivot = targetPos + glm::vec3(0.f, applied_.height, 0.f);
    const glm::vec3 offset = right * applied_.sideOffset - forward * applied_.distance;
    // The cast runs along the diagonal to the rig, so a pull-in shrinks distance and side offset
    // in proportion. For 6.5 behind and 1.25 aside the full reach is about 6.62.
    const float reach = glm::length(offset);
    if (reach > 1e-4f) {
        const glm::vec3 dir = offset / reach;
        self.setPosition(pivot + dir * pulledIn(*tgt, pivot, dir, reach));
    } else {
        self.setPosition(pivot);
    }
    if (Camera* cam = getComponent<Camera>()) cam->fieldOfView = applied_.fieldOfView;
    placed_ = true;
}

}  // namespace engine
