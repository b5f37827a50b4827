#pragma once
// The field the AI tests play on: an open 80 m square of ground with a navigation mesh, a
// projectile template ("Bolt", a BulletStatus alone), and helpers that make enemies,
// companions and plain characters tagged by side, each with a CharacterStatus whose total
// attack is 15 (10 through the default defence of 5).
#include <cstdint>
#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/packages/rpg/ai_mode_set.h"
#include "platform/packages/rpg/bullet_status.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/companion_ai.h"
#include "platform/packages/rpg/enemy_ai.h"
#include "platform/physics/colliders.h"
#include "test_world.h"

namespace aitest {

using engine::AiModeSet;
using engine::AiState;
using engine::CharacterStatus;
using engine::CompanionAI;
using engine::EnemyAI;
using engine::GameObject;
using engine::NavMeshAgent;
using testworld::TestWorld;

inline float flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

inline AiModeSet melee(float approach = 2) {
    AiModeSet m;
    m.approachDistance = approach;
    return m;
}

struct Field {
    TestWorld w;
    GameObject* bolt = nullptr;  // the projectile template

    explicit Field(std::uint64_t seed = 1) : w(testworld::TestWorldOptions{1.0 / 60.0, seed}) {
        GameObject& ground = w.make("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<engine::BoxCollider>().size = {80, 1, 80};
        w.make("Navigation").addComponent<engine::NavMeshSurface>();
        // The template stands out of the way; a BulletStatus alone does nothing.
        bolt = &w.make("Bolt");
        bolt->transform().setPosition({0, -30, 0});
        bolt->addComponent<engine::BulletStatus>().shooterTag = "Nobody";
        w.step();
    }

    GameObject& fighter(const std::string& name, const std::string& tag, glm::vec3 at) {
        GameObject& o = w.make(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<NavMeshAgent>();
        CharacterStatus& s = o.addComponent<CharacterStatus>();
        s.addAtk = 5;  // total attack 15: 10 through a defence of 5
        return o;
    }
    EnemyAI& enemy(glm::vec3 at, AiModeSet mode = melee(), const std::string& name = "Orc") {
        EnemyAI& ai = fighter(name, "Enemy", at).addComponent<EnemyAI>();
        ai.modes = {mode};
        return ai;
    }
    CompanionAI& companion(glm::vec3 at, AiModeSet mode = melee()) {
        CompanionAI& ai = fighter("Pet", "Ally", at).addComponent<CompanionAI>();
        ai.mode = mode;
        return ai;
    }
    // A character that only stands there.
    CharacterStatus& character(const std::string& tag, glm::vec3 at, const std::string& name = "") {
        GameObject& o = w.make(name.empty() ? tag : name);
        o.setTag(tag);
        o.transform().setPosition(at);
        return o.addComponent<CharacterStatus>();
    }

    double now() { return w.engine().time().time(); }
    // Steps until `done` (checked after each frame) or `seconds` pass; false on timeout.
    bool until(double seconds, const std::function<bool()>& done) {
        for (double t = 0; t < seconds; t += w.frameTime()) {
            w.step();
            if (done()) return true;
        }
        return false;
    }
    std::vector<GameObject*> shots() {
        std::vector<GameObject*> out;
        for (GameObject* o : w.engine().sceneRoots())
            if (o->name() == "Bolt(Clone)" && !o->removalPending()) out.push_back(o);
        return out;
    }
};

inline glm::vec3 positionOf(const engine::Component& c) {
    return c.transform().position();
}

}  // namespace aitest
