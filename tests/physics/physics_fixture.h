#pragma once
// A bare engine with physics, stepped one fixed step per frame, and a recording behaviour
// for the contact hooks.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace physicstest {

using Journal = std::vector<std::string>;

// Writes every contact hook of its object to a journal, as "<object>: enter <other>".
class ContactRecorder : public engine::Behaviour {
public:
    Journal* journal = nullptr;

    void onTriggerEnter(engine::Collider& c) override { note("enter " + c.name()); }
    void onTriggerStay(engine::Collider& c) override { note("stay " + c.name()); }
    void onTriggerExit(engine::Collider& c) override { note("exit " + c.name()); }
    void onCollisionEnter(engine::Collision& c) override {
        note("collision " + (c.gameObject() ? c.gameObject()->name() : std::string("?")));
        lastCollision = c;
    }
    engine::Collision lastCollision;

private:
    void note(const std::string& what) {
        if (journal) journal->push_back(name() + ": " + what);
    }
};

// Names parameterised cases after their `name` field.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& p) {
    return p.param.name;
}

class PhysicsFixture {
public:
    static constexpr double kStep = 1.0 / 60.0;

    PhysicsFixture() : physics(engine.addService<engine::Physics>(engine.log())) {
        engine.time().setFixedDeltaTime(kStep);
        physics.setGravity({0.f, 0.f, 0.f});  // tests that want gravity ask for it
    }

    engine::GameObject& object(const std::string& name, glm::vec3 position = glm::vec3(0.f)) {
        engine::GameObject& o = engine.createObject(name);
        o.transform().setPosition(position);
        return o;
    }

    engine::BoxCollider& box(const std::string& name, glm::vec3 position, glm::vec3 size,
                             bool trigger = false) {
        auto& c = object(name, position).addComponent<engine::BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }

    engine::SphereCollider& sphere(const std::string& name, glm::vec3 position, float radius,
                                   bool trigger = false) {
        auto& c = object(name, position).addComponent<engine::SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        return c;
    }

    // A sphere on a body (simulated, or moved by code when kinematic).
    engine::Rigidbody& body(const std::string& name, glm::vec3 position, float radius,
                            bool kinematic, float mass = 1.f) {
        auto& s = sphere(name, position, radius);
        auto& rb = s.gameObject().addComponent<engine::Rigidbody>();
        rb.isKinematic = kinematic;
        rb.mass = mass;
        return rb;
    }

    ContactRecorder& record(engine::GameObject& o) {
        auto& r = o.addComponent<ContactRecorder>();
        r.journal = &journal;
        return r;
    }

    // One frame, which is one fixed step.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.runFrame(kStep);
    }

    Journal journal;  // first, so that it outlives the hooks the engine runs as it goes
    engine::Engine engine;
    engine::Physics& physics;
};

}  // namespace physicstest
