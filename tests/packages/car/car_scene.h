#pragma once
// A car on a wide flat ground in the test world, and ways to drive it and read where it went.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/packages/car/car_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "test_world.h"

namespace cartest {

using engine::CarController;

// Names parameterised cases after their `name` field.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& p) {
    return p.param.name;
}

struct CarScene {
    static constexpr float kRideHeight = 0.7f;  // the box's half height: resting on y 0

    CarScene() {
        auto& ground = w.make("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<engine::BoxCollider>().size = {1000, 1, 1000};
        auto& body = w.make("Car");
        body.transform().setPosition({0, kRideHeight, 0});
        body.addComponent<engine::BoxCollider>().size = {1.8f, 2 * kRideHeight, 4.2f};
        body.addComponent<engine::Rigidbody>().mass = 1200;
        car = &body.addComponent<CarController>();
        w.stepFixed();  // in the world, resting on the ground
    }

    // A controlled car with its engine running, as after getting in and pulling away.
    void takeControl() {
        car->canControl = true;
        car->engineRunning = true;
    }
    void setInput(float throttle, float steer = 0) {
        w.input().setAxis("Vertical", throttle);
        w.input().setAxis("Horizontal", steer);
    }

    glm::vec3 position() const { return car->transform().position(); }
    // Heading in degrees, 0 along +z, growing toward +x (a right turn).
    float heading() const {
        const glm::vec3 f = car->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    float sidewaysSpeed() const {
        const glm::vec3 v = car->body()->velocity();
        return glm::dot(v, car->transform().right());
    }
    double now() { return w.engine().time().time(); }

    testworld::TestWorld w;
    CarController* car = nullptr;
};

}  // namespace cartest
