#pragma once
// A small walking scene for the third-person package's tests, on the real runtime and physics:
// a flat floor (top at y = 0), a player (CharacterController, ThirdPersonInput,
// ThirdPersonController) standing at the origin facing +z, and an optional camera.
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/packages/thirdperson/third_person_camera.h"
#include "platform/packages/thirdperson/third_person_controller.h"
#include "platform/packages/thirdperson/third_person_input.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"
#include "test_world.h"

namespace thirdpersontest {

inline constexpr float kFrame = 1.f / 60.f;

// The heading of a transform about the up axis, degrees (0 faces +z, 90 faces +x).
inline float yawOf(const engine::Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

inline glm::vec2 planar(glm::vec3 v) {
    return {v.x, v.z};
}

struct Scene {
    testworld::TestWorld w;
    engine::GameObject& player;
    engine::CharacterController& cc;
    engine::ThirdPersonInput& in;
    engine::ThirdPersonController& controller;

    Scene()
        : player(w.make("Player")),
          cc(player.addComponent<engine::CharacterController>()),
          in(player.addComponent<engine::ThirdPersonInput>()),
          controller(player.addComponent<engine::ThirdPersonController>()) {
        box("Floor", {0, -0.5f, 0}, {400, 1, 400});
        player.transform().setPosition({0, 0.05f, 0});
        w.step(5);  // settle on the floor
    }

    engine::BoxCollider& box(const std::string& name, glm::vec3 at, glm::vec3 size,
                             bool trigger = false) {
        engine::GameObject& o = w.make(name);
        o.transform().setPosition(at);
        auto& b = o.addComponent<engine::BoxCollider>();
        b.size = size;
        b.isTrigger = trigger;
        return b;
    }

    // A plain object tagged "MainCamera", turned by yaw and pitch (degrees).
    engine::Transform& viewer(float yaw, float pitch = 0.f) {
        engine::GameObject& o = w.make("Viewer");
        o.setTag("MainCamera");
        o.transform().setEulerAngles({pitch, yaw, 0.f});
        return o.transform();
    }

    // The on-foot camera rig: a Camera and a ThirdPersonCamera following the player. Its states
    // are a plain centred table (4 m behind a pivot 1.6 m up, no side offset; aiming 1.8 m
    // over a 0.6 m shoulder), so the geometry tests read simply; `framedRig` keeps the
    // package's own framing.
    engine::ThirdPersonCamera& rig(float yaw = 0.f, float pitch = 0.f) {
        engine::ThirdPersonCamera& c = framedRig(yaw, pitch);
        c.states = {{"Default", 4.f, 1.6f, 0.f, 60.f},
                    {"Crouch", 3.f, 1.0f, 0.f, 60.f},
                    {"Riding", 6.f, 2.6f, 0.f, 65.f},
                    {"Strafing", 3.f, 1.6f, 0.5f, 55.f},
                    {"Aiming", 1.8f, 1.6f, 0.6f, 45.f}};
        return c;
    }

    engine::ThirdPersonCamera& framedRig(float yaw = 0.f, float pitch = 0.f) {
        engine::GameObject& o = w.make("CameraRig");
        o.setTag("MainCamera");
        o.transform().setEulerAngles({pitch, yaw, 0.f});
        o.addComponent<engine::Camera>();
        auto& c = o.addComponent<engine::ThirdPersonCamera>();
        c.target = &player.transform();
        return c;
    }

    glm::vec3 at() const { return player.transform().position(); }
};

}  // namespace thirdpersontest
