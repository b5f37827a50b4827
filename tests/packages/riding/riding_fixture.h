#pragma once
// A flat ground (top at y = 0) in the test world, a horse standing on it at the origin
// facing +z, and a player two metres to its right, both on character controllers.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/anim/animator.h"
#include "platform/packages/riding/mount.h"
#include "platform/packages/riding/rider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "test_world.h"

namespace ridingtest {

using engine::CharacterController;
using engine::GameObject;
using engine::Mount;
using engine::Rider;

// Heading in the ground plane, degrees: 0 faces +z, 90 faces +x.
inline float yawOf(const engine::Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

inline float horizontalDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

inline glm::quat yawRotation(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f));
}

class RidingTest : public testing::Test {
protected:
    RidingTest() {
        GameObject& g = w.make("Ground");
        g.transform().setPosition({0.f, -0.5f, 0.f});
        g.addComponent<engine::BoxCollider>().size = {400.f, 1.f, 400.f};
        horse = &makeHorse("Horse", {0.f, 0.f, 0.f});
        rider = &makeRider("Player", {2.f, 0.f, 0.f});
        w.step(30);  // both settle onto the ground
    }

    Mount& makeHorse(const std::string& name, glm::vec3 at, float yaw = 0) {
        GameObject& o = w.make(name);
        o.setTag("Mount");
        o.transform().setPosition(at + glm::vec3(0.f, 0.05f, 0.f));
        o.transform().setRotation(yawRotation(yaw));
        o.addComponent<CharacterController>();
        return o.addComponent<Mount>();
    }
    Rider& makeRider(const std::string& name, glm::vec3 at) {
        GameObject& o = w.make(name);
        o.transform().setPosition(at + glm::vec3(0.f, 0.05f, 0.f));
        o.addComponent<CharacterController>();
        return o.addComponent<Rider>();
    }

    CharacterController& controllerOf(const engine::Component& c) {
        return *c.gameObject().getComponent<CharacterController>();
    }
    // Gets on and waits until seated.
    void getOn(Rider& r) {
        r.mountToggle();
        w.advance(r.mountDuration + 0.05);
        ASSERT_TRUE(r.isMounted());
    }
    void hold(std::initializer_list<const char*> keys, double seconds) {
        for (const char* k : keys) w.pressKey(k);
        w.advance(seconds);
        for (const char* k : keys) w.releaseKey(k);
    }

    testworld::TestWorld w;
    Mount* horse = nullptr;
    Rider* rider = nullptr;
};

}  // namespace ridingtest
