#pragma once
// A small walkable world for the navigation tests: an engine with the Navigation service
// (no physics: the mesh reads the colliders' fields), static boxes for ground and walls, a
// NavMeshSurface, and agents, stepped at 60 frames a second.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/navigation.h"
#include "platform/physics/colliders.h"

namespace navtest {

inline constexpr double kFrame = 1.0 / 60.0;

class NavWorld {
public:
    NavWorld() : nav(engine.addService<engine::Navigation>(engine.log())) {}

    engine::Engine engine;
    engine::Navigation& nav;

    engine::GameObject& box(const std::string& name, glm::vec3 position, glm::vec3 size) {
        engine::GameObject& o = engine.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<engine::BoxCollider>().size = size;
        return o;
    }
    // A 30 m square of ground whose top is at y = 0.
    engine::GameObject& ground() { return box("Ground", {0, -0.5f, 0}, {30, 1, 30}); }
    // Builds the mesh from what is there now (the surface wakes as it is added).
    engine::NavMeshSurface& surface() {
        return engine.createObject("World").addComponent<engine::NavMeshSurface>();
    }
    engine::NavMeshAgent& agent(const std::string& name, glm::vec3 position) {
        engine::GameObject& o = engine.createObject(name);
        o.transform().setPosition(position);
        return o.addComponent<engine::NavMeshAgent>();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.runFrame(kFrame);
    }
    void run(double seconds) { step(static_cast<int>(seconds / kFrame + 0.5)); }
    // Steps until `done` holds (checked after each frame) or `seconds` pass; false on timeout.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i) {
            step();
            if (done()) return true;
        }
        return false;
    }
    bool logged(const std::string& fragment) { return engine.log().mentions(fragment); }
};

inline float flatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

}  // namespace navtest
