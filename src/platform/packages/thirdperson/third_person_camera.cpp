/*
 * Places a camera rig behind a target once a frame. Each lateUpdate picks a named settings entry,
 * advances a blend toward it, turns look input into yaw and pitch, then casts a ray from the pivot
 * to shorten the reach where something blocks it. Yaw has no field of its own and is read back
 * from the rig's rotation, while pitch lives in pitch_ and is written over that rotation. placed_
 * separates the first placement, which snaps, from later frames, which may blend and recentre.
 */
#include "platform/packages/thirdperson/third_person_camera.h"

#include <algorithm>
#include <glm/geometric.hpp>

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
// Pull-in rays skip this many of the target's own colliders before giving up.
constexpr int kRayAttempts = 4;

// Starts as a copy of b, so the name is already the new state's while the numbers are still in
// between. Halfway from Default to Aiming the distance is 4 + (1.8 - 4) * 0.5 = 2.9.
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
    return {
        {"Default", 4.f, 1.6f, 0.f, 60.f},  {"Crouch", 3.f, 1.0f, 0.f, 60.f},
        {"Riding", 6.f, 2.6f, 0.f, 65.f},   {"Strafing", 3.f, 1.6f, 0.5f, 55.f},
        {"Aiming", 1.8f, 1.6f, 0.6f, 45.f},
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
        .field("wallMargin", &ThirdPersonCamera::wallMargin);
}

void ThirdPersonCamera::awake() {
    // Wrapped before the clamp, so that a slight upward tilt given as 350 degrees counts as -10
    // and is not cut to maxPitch.
    float pitch = wrapAngle(transform().eulerAngles().x);
    pitch_ = std::clamp(pitch, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
}

void ThirdPersonCamera::setPitch(float degrees) {
    // std::clamp is undefined when its low bound exceeds the high one, so limits entered the wrong
    // way round are sorted first.
    pitch_ = std::clamp(degrees, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
}

// An exact name wins, then "Default", then the first entry, then a static built from the member
// defaults. The result may point into states, so it holds only while that vector is unchanged.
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

// Stores what it finds in input, so the search up the target's parents runs only while that
// reference is empty.
ThirdPersonInput* ThirdPersonCamera::resolveInput() {
    if (ThirdPersonInput* i = input.get()) return i;
    if (const Transform* t = target.get()) {
        if (auto* i = t->gameObject().getComponentInParent<ThirdPersonInput>()) {
            input = i;
            return i;
        }
    }
    return nullptr;
}

void ThirdPersonCamera::lateUpdate() {
    Transform* tgt = target.get();
    if (!tgt) return;
    const float dt = engine().time().deltaTime();
    const ThirdPersonInput* in = resolveInput();

    // Which state, and how far the blend toward it has gone.
    const CameraStateSettings& wanted = settingsFor(in ? in->cameraState() : "Default");
    // The first placement has no earlier view to blend from, so it starts with the blend already
    // complete.
    if (!placed_) {
        from_ = to_ = applied_ = wanted;
        current_ = wanted.name;
        blend_ = 1.f;
    } else if (wanted.name != current_) {
        // Blending from applied_, not to_, keeps a change made in the middle of a blend
        // continuous.
        from_ = applied_;
        to_ = wanted;
        current_ = wanted.name;
        blend_ = 0.f;
    } else {
        to_ = wanted;  // follow edits of the state's values
    }
    // A blend time of 0 finishes at once and avoids the division. With 0.3 s and 0.015 s frames,
    // each frame adds 0.05.
    if (blend_ < 1.f)
        blend_ = stateBlendSeconds > 0 ? std::min(1.f, blend_ + dt / stateBlendSeconds) : 1.f;
    // A quarter of the way through, this gives 0.0625 * 2.5 = 0.156.
    const float eased = blend_ * blend_ * (3.f - 2.f * blend_);
    applied_ = blend_ < 1.f ? lerp(from_, to_, eased) : to_;

    // Yaw from the rig's own heading; pitch kept here.
    const glm::vec2 look = in ? in->lookInput() : glm::vec2(0.f);
    float yaw = planarYaw(transform().rotation()) + look.x * lookSensitivity;
    // Input past a limit is dropped, not stored up, so reversing the look takes effect at once.
    setPitch(pitch_ - look.y * lookSensitivity);

    const glm::vec3 targetPos = tgt->position();
    // Before the first placement lastTargetPosition_ is still the origin, and the distance from it
    // would pass for movement.
    if (recenterSpeed > 0 && placed_ && dt > 0) {
        const glm::vec3 moved = targetPos - lastTargetPosition_;
        if (glm::length(glm::vec2(moved.x, moved.z)) > kMovingSpeed * dt) {
            const float facing = planarYaw(tgt->rotation());
            // Wrapping picks the short way: from yaw -170 to facing 170 the difference of 340
            // becomes -20, and moveTowards limits this frame's share of it.
            yaw += moveTowards(0.f, wrapAngle(facing - yaw), recenterSpeed * dt);
        }
    }
    lastTargetPosition_ = targetPos;

    Transform& self = transform();
    // Must come before forward and right are read, as the offset is built from the new view.
    self.setEulerAngles({pitch_, yaw, 0.f});
    const glm::vec3 forward = self.forward();
    const glm::vec3 right = self.right();
    const glm::vec3 pivot = targetPos + glm::vec3(0.f, applied_.height, 0.f);
    const glm::vec3 offset = right * applied_.sideOffset - forward * applied_.distance;
    float reach = glm::length(offset);
    // A zero offset has no direction, and dividing by its length would give NaN.
    if (reach > 1e-4f) {
        const glm::vec3 dir = offset / reach;
        if (const Physics* physics = engine().findService<Physics>()) {
            // Skip the target's own colliders (and its mount's, while it rides one).
            const Transform& targetRoot = tgt->root();
            glm::vec3 origin = pivot;
            float travelled = 0.f;
            for (int attempt = 0; attempt < kRayAttempts; ++attempt) {
                const auto hit =
                    physics->raycast(origin, dir, reach - travelled, QueryTriggers::Ignore);
                if (!hit) break;
                const GameObject* o = hit->gameObject();
                const bool own =
                    o && (&o->transform() == &targetRoot || o->transform().isChildOf(targetRoot));
                if (!own) {
                    // With a 0.2 margin, a hit 2.5 m from the pivot leaves a reach of 2.3. One at
                    // 0.1 m gives 0, which puts the rig on the pivot.
                    reach = std::max(0.f, travelled + hit->distance - wallMargin);
                    break;
                }
                // The extra millimetre starts the next ray past the surface just hit. If every
                // attempt meets the target's own colliders, the full reach stays.
                travelled += hit->distance + 1e-3f;
                origin = pivot + dir * travelled;
            }
        }
        // Scaling the whole offset shrinks the side shift along with the distance, which keeps the
        // rig on the tested ray.
        self.setPosition(pivot + dir * reach);
    } else {
        self.setPosition(pivot);
    }
    if (Camera* cam = getComponent<Camera>()) cam->fieldOfView = applied_.fieldOfView;
    placed_ = true;
}

}  // namespace engine
