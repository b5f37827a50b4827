#pragma once
// A small arena for the toolkit's combat tests: the test world with a scene whose templates
// are a projectile ("Bolt": BulletStatus, a trigger sphere, a kinematic body) and an effect
// ("Spark"), and helpers that make characters the way the game does (a CharacterStatus, a
// capsule on a kinematic body, or a character controller).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/detached_scene.h"
#include "platform/packages/rpg/bullet_status.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "test_world.h"

namespace rpgtest {

struct Arena {
    testworld::TestWorld w;
    engine::GameObject* bolt = nullptr;   // projectile template
    engine::GameObject* spark = nullptr;  // effect template

    Arena() {
        w.engine().scenes().registerSource(
            "Arena", [](engine::DetachedScene& s, engine::LoadProgress&) {
                engine::GameObject& b = s.createTemplate("Bolt");
                b.addComponent<engine::BulletStatus>();
                auto& sphere = b.addComponent<engine::SphereCollider>();
                sphere.isTrigger = true;
                sphere.radius = 0.25f;
                auto& body = b.addComponent<engine::Rigidbody>();
                body.isKinematic = true;
                body.useGravity = false;
                s.createTemplate("Spark");
            });
        w.engine().scenes().loadScene("Arena");
        w.step();
        for (engine::GameObject* t : w.engine().templateRoots())
            (t->name() == "Bolt" ? bolt : spark) = t;
    }

    engine::Engine& e() { return w.engine(); }

    // A character standing at `at`: tagged, with a status (defence 0, so damage arrives
    // whole) and a capsule on a kinematic body, or a character controller.
    engine::CharacterStatus& character(const std::string& name, const std::string& tag,
                                       glm::vec3 at, bool controller = false) {
        engine::GameObject& o = w.make(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        auto& status = o.addComponent<engine::CharacterStatus>();
        status.def = 0;
        status.mdef = 0;
        if (controller) {
            o.addComponent<engine::CharacterController>();
        } else {
            o.addComponent<engine::CapsuleCollider>();
            o.addComponent<engine::Rigidbody>().isKinematic = true;
        }
        return status;
    }

    // A copy of the projectile at `at` with the side `side`.
    engine::BulletStatus& shot(glm::vec3 at, const std::string& side = "Player", int damage = 10) {
        engine::GameObject& o = e().instantiate(*bolt, at, glm::quat(1, 0, 0, 0));
        auto& status = *o.getComponent<engine::BulletStatus>();
        status.shooterTag = side;
        status.totalDamage = damage;
        return status;
    }

    // Runs frames until the next fixed step (where contacts are reported) has run.
    void physicsStep() { w.stepFixed(); }

    std::vector<engine::GameObject*> clonesOf(const std::string& templateName) {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* r : e().sceneRoots())
            if (r->name() == templateName + "(Clone)") out.push_back(r);
        return out;
    }
};

}  // namespace rpgtest
