// Figures as the window would draw them, read from the draw list without a GPU: the parts of
// a person turned by what its animator or its named clips play, a bystander's wave now and
// then, an animal's legs in its gait, and the blob shadows under what stands in the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "client/world/draw_list.h"
#include "client/world/figure_motion.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/enemy_ai.h"
#include "platform/physics/colliders.h"
#include "platform/render/mesh_renderer.h"
#include "test_world.h"

namespace {

using client::world::DrawItem;
using engine::GameObject;
using engine::MeshKind;
using engine::MeshRenderer;

constexpr glm::vec4 kArmColour{0.2f, 0.4f, 0.9f, 1.f};
constexpr glm::vec3 kShoulder{0.5f, 1.4f, 0.f};

// A person at (10, 0, 5) facing +z: a capsule body and a right arm hanging from its shoulder,
// optionally with an animator whose upper layer can wave.
struct Person {
    testworld::TestWorld w;
    client::world::DrawList list;
    client::world::FigureMotion motion;
    GameObject& body = w.make("Person");
    engine::Animator* animator = nullptr;

    explicit Person(bool animated) {
        body.transform().setPosition({10.f, 0.f, 5.f});
        auto& capsule = body.addComponent<MeshRenderer>();
        capsule.mesh = MeshKind::Capsule;
        capsule.size = {0.8f, 1.8f, 0.8f};
        capsule.center = {0.f, 0.9f, 0.f};
        GameObject& arm = w.make("Arm Right", &body);
        arm.transform().setLocalPosition(kShoulder);
        auto& box = arm.addComponent<MeshRenderer>();
        box.size = {0.14f, 0.7f, 0.16f};
        box.center = {0.f, -0.35f, 0.f};
        box.color = kArmColour;
        if (animated) {
            animator = &body.addComponent<engine::Animator>();
            engine::AnimatorController c;
            c.name = "test/person";
            c.layers = {{"Base", {"Idle", "Pick", "Sit"}, "Idle"},
                        {"Upper", {"Empty", "Wave"}, "Empty"}};
            animator->setController(c);
        }
        w.step();
    }
    // Where the arm's box is drawn, relative to the shoulder in the world.
    glm::vec3 hand() {
        client::world::collectDrawList(w.engine(), list, nullptr, &motion);
        for (const DrawItem& item : list.opaque)
            if (item.color == kArmColour)
                return glm::vec3(item.model[3]) - (glm::vec3(10.f, 0.f, 5.f) + kShoulder);
        ADD_FAILURE() << "no arm drawn";
        return glm::vec3(0.f);
    }
};

TEST(WorldFigureMotion, WhatTheAnimatorPlaysPosesTheArm) {
    Person p(true);
    const glm::vec3 rest = p.hand();
    EXPECT_NEAR(rest.y, -0.35f, 1e-4f) << "hangs straight down";
    EXPECT_NEAR(rest.z, 0.f, 1e-4f);

    p.animator->play("Pick");  // picked up and carried: held out in front
    p.w.advance(2.0);
    EXPECT_GT(p.hand().z, 0.3f);

    p.animator->play("Wave", 1);  // the upper layer's gesture wins: raised to the right
    p.w.step();
    const glm::vec3 waving = p.hand();
    EXPECT_GT(waving.y, 0.15f);
    EXPECT_GT(waving.x, 0.05f);

    p.animator->play("Empty", 1);
    p.animator->play("Idle");
    p.w.step();
    EXPECT_NEAR(p.hand().y, rest.y, 1e-4f) << "back at rest";
}

// A person that nothing moves and no animator drives greets: over any few seconds there is a
// wave, with the arm down between waves.
TEST(WorldFigureMotion, ABystanderWavesNowAndThen) {
    Person p(false);
    int raised = 0, lowered = 0;
    for (int i = 0; i < 24; ++i) {
        p.w.advance(0.25);
        const float y = p.hand().y;
        raised += y > 0.1f;
        lowered += y < -0.3f;
    }
    EXPECT_GT(raised, 2);
    EXPECT_GT(lowered, 8);
}

// A person that plays named clips (no animator) does what the leading clip's name says: a
// wave raises the arm, a walk swings it though nothing moves the figure, and idle stands
// without the bystanders' greeting.
TEST(WorldFigureMotion, ANamedClipPosesAPerson) {
    Person p(false);
    auto& clips = p.body.addComponent<engine::Animation>();
    clips.clips = {{"idle", 2.f, true}, {"walk", 1.f, true}, {"wave", 1.5f, false}};
    p.w.step();

    ASSERT_TRUE(clips.play("wave"));
    p.w.advance(0.3);
    EXPECT_GT(p.hand().y, 0.15f);

    // The gait moves on by the drawn frame's time: frames a tenth of a stride apart.
    ASSERT_TRUE(clips.play("walk"));
    p.w.setFrameTime(0.1);
    float forward = 0.f, back = 0.f;
    for (int i = 0; i < 12; ++i) {
        p.w.step();
        const float z = p.hand().z;
        forward = std::max(forward, z), back = std::min(back, z);
    }
    EXPECT_GT(forward, 0.1f);
    EXPECT_LT(back, -0.1f);

    ASSERT_TRUE(clips.play("idle"));
    for (int i = 0; i < 24; ++i) {
        p.w.advance(0.25);
        EXPECT_NEAR(p.hand().y, -0.35f, 1e-3f) << "stands, and never greets";
    }
}

// An animal on four legs at (0, 0, 0) facing +z: a body box and a front left leg hanging from
// its hip, told what it does by a named clip.
struct Animal {
    testworld::TestWorld w;
    client::world::DrawList list;
    client::world::FigureMotion motion;
    GameObject& body = w.make("Dog");
    engine::Animation& clips = body.addComponent<engine::Animation>();
    static constexpr glm::vec4 kLegColour{0.9f, 0.5f, 0.2f, 1.f};
    static constexpr glm::vec4 kBodyColour{0.6f, 0.4f, 0.2f, 1.f};

    Animal() {
        auto& box = body.addComponent<MeshRenderer>();
        box.size = {0.3f, 0.3f, 0.7f};
        box.center = {0.f, 0.45f, 0.f};
        box.color = kBodyColour;
        GameObject& leg = w.make("Leg Front Left", &body);
        leg.transform().setLocalPosition({-0.1f, 0.32f, 0.25f});
        auto& legBox = leg.addComponent<MeshRenderer>();
        legBox.size = {0.09f, 0.32f, 0.09f};
        legBox.center = {0.f, -0.16f, 0.f};
        legBox.color = kLegColour;
        clips.clips = {{"idle", 2.f, true}, {"run", 0.6f, true}, {"die", 1.f, false}};
        w.step();
    }
    // The drawn matrix of the mesh of this colour.
    glm::mat4 drawn(glm::vec4 colour) {
        client::world::collectDrawList(w.engine(), list, nullptr, &motion);
        for (const DrawItem& item : list.opaque)
            if (item.color == colour) return item.model;
        ADD_FAILURE() << "not drawn";
        return glm::mat4(1.f);
    }
};

// Running, the leg swings forward and back about its hip; dead, the animal lies on its side.
TEST(WorldFigureMotion, ANamedClipMovesAnAnimalsLegs) {
    Animal a;
    ASSERT_TRUE(a.clips.play("idle"));
    a.w.advance(0.2);
    const glm::vec3 standing(a.drawn(Animal::kLegColour)[3]);
    EXPECT_NEAR(standing.z, 0.25f, 1e-4f) << "hangs straight under its hip";

    ASSERT_TRUE(a.clips.play("run"));
    a.w.setFrameTime(0.05);  // the gait moves on by the drawn frame's time
    float forward = -1.f, back = 1.f;
    for (int i = 0; i < 12; ++i) {
        a.w.step();
        const float z = glm::vec3(a.drawn(Animal::kLegColour)[3]).z;
        forward = std::max(forward, z), back = std::min(back, z);
    }
    EXPECT_GT(forward, 0.3f);
    EXPECT_LT(back, 0.2f);

    ASSERT_TRUE(a.clips.play("die"));
    a.w.advance(0.1);
    const glm::mat4 body = a.drawn(Animal::kBodyColour);
    const glm::vec3 up = glm::normalize(glm::vec3(body[1]));
    EXPECT_GT(std::abs(up.x), 0.99f) << "on its side";
    EXPECT_GT(body[3].y, 0.f) << "on the ground, not under it";
    EXPECT_LT(body[3].y, 0.3f);
}

// An enemy attacking what is within its reach springs at each bite, its front leg reaching
// forward past where it stands, and settles between bites.
TEST(WorldFigureMotion, AnAttackingEnemyLungesAtEachBite) {
    Animal a;
    GameObject& ground = a.w.make("Ground");
    ground.transform().setPosition({0.f, -0.5f, 0.f});
    ground.addComponent<engine::BoxCollider>().size = {40.f, 1.f, 40.f};
    a.w.make("Navigation").addComponent<engine::NavMeshSurface>();
    a.body.setTag("Enemy");
    a.body.addComponent<engine::NavMeshAgent>();
    a.body.addComponent<engine::CharacterStatus>();
    auto& enemy = a.body.addComponent<engine::EnemyAI>();
    enemy.modes.front().approachDistance = 2.f;
    enemy.modes.front().attackCast = 0.3f;
    enemy.modes.front().attackDelay = 0.5f;
    GameObject& player = a.w.make("Player");
    player.setTag("Player");
    player.transform().setPosition({0.f, 0.f, 1.5f});
    player.addComponent<engine::CharacterStatus>().health = 100000;

    for (int i = 0; i < 120 && enemy.state() != engine::AiState::Attacking; ++i) a.w.step();
    ASSERT_EQ(enemy.state(), engine::AiState::Attacking);
    // Over two bites, how far in front of the animal the leg gets, and how often it is back
    // under its hip.
    float furthest = 0.f;
    int atRest = 0;
    for (int i = 0; i < 96; ++i) {
        a.w.step();
        const glm::vec3 leg(a.drawn(Animal::kLegColour)[3]);
        const glm::vec3 local(glm::inverse(a.body.transform().localToWorldMatrix()) *
                              glm::vec4(leg, 1.f));
        furthest = std::max(furthest, local.z);
        atRest += std::abs(local.z - 0.25f) < 0.02f;
    }
    EXPECT_GT(furthest, 0.45f);
    EXPECT_GT(atRest, 20);
}

// A navmesh walker stands on the navmesh, which lies up to a cell height over the ground: it
// is drawn on the ground under it; higher up (a ledge, a jump) it is drawn where it is.
TEST(WorldFigureMotion, ANavMeshWalkerIsDrawnOnTheGround) {
    Animal a;
    a.body.addComponent<engine::NavMeshAgent>();
    GameObject& ground = a.w.make("Ground");
    ground.transform().setPosition({0.f, -0.5f, 0.f});
    ground.addComponent<engine::BoxCollider>().size = {100.f, 1.f, 100.f};
    struct Case {
        float standsAt, drawnAt;
    } cases[] = {{0.2f, 0.f}, {0.f, 0.f}, {0.6f, 0.6f}};
    for (const Case& c : cases) {
        a.body.transform().setPosition({0.f, c.standsAt, 0.f});
        a.w.stepFixed();
        // The body box's centre is 0.45 over the feet.
        EXPECT_NEAR(a.drawn(Animal::kBodyColour)[3].y, c.drawnAt + 0.45f, 1e-3f)
            << "standing at " << c.standsAt;
    }
}

// A shadow lies on the ground under the figure's feet (the collider below it, wherever the
// figure's origin is), as wide as its body and a little more, drawn see-through; with no
// ground within reach, or without a FigureMotion, there is none.
TEST(WorldFigureMotion, AShadowLiesOnTheGroundUnderTheFigure) {
    Person p(true);
    p.hand();
    EXPECT_TRUE(p.list.seeThrough.empty()) << "nothing under it";

    GameObject& ground = p.w.make("Ground");
    ground.transform().setPosition({0.f, -0.5f, 0.f});
    ground.addComponent<engine::BoxCollider>().size = {100.f, 1.f, 100.f};
    p.body.transform().setPosition({10.f, -0.1f, 5.f});  // sunk a little into it
    p.w.stepFixed();
    p.hand();
    int shadows = 0;
    for (const DrawItem& item : p.list.seeThrough) {
        if (!item.shadow) continue;
        ++shadows;
        const glm::vec3 at(item.model[3]);
        EXPECT_NEAR(at.x, 10.f, 1e-4f);
        EXPECT_NEAR(at.z, 5.f, 1e-4f);
        EXPECT_GT(at.y, 0.f);
        EXPECT_LT(at.y, 0.05f);
        EXPECT_GT(glm::length(glm::vec3(item.model[0])), 0.8f);
        EXPECT_LT(item.color.a, 0.5f);
    }
    EXPECT_EQ(shadows, 1);

    client::world::collectDrawList(p.w.engine(), p.list);
    EXPECT_TRUE(p.list.seeThrough.empty());
}

}  // namespace
