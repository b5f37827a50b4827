// The direction arrow: it turns toward the active object tagged "CP" with world up kept up,
// follows it as the chain moves on, and keeps its last rotation while no checkpoint is tagged.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "checkpoints/checkpoint_chain.h"
#include "game/game_types.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using testworld::TestWorld;

struct ArrowScene {
    TestWorld w;
    engine::Ref<GameObject> arrow;

    ArrowScene() {
        outrider::registerGameTypes();
        GameObject& a = w.make("Arrow");
        a.transform().setPosition({1, 2, 3});
        a.transform().setEulerAngles({0, 40, 0});
        a.addComponent<outrider::ArrowPointer>();
        arrow = a;
    }
    GameObject& checkpoint(const std::string& name, glm::vec3 at) {
        GameObject& cp = w.make(name);
        cp.setTag("CP");
        cp.transform().setPosition(at);
        return cp;
    }
    glm::vec3 forward() const { return arrow->transform().forward(); }
    glm::vec3 up() const { return arrow->transform().up(); }
};

void expectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(ArrowPointer, KeepsItsRotationWithNoCheckpoint) {
    ArrowScene s;
    const glm::quat before = s.arrow->transform().rotation();
    s.w.step(3);
    const glm::quat after = s.arrow->transform().rotation();
    EXPECT_NEAR(glm::abs(glm::dot(before, after)), 1.f, 1e-6f);
}

TEST(ArrowPointer, PointsAtTheCheckpointWithWorldUp) {
    ArrowScene s;
    // Above and to the side, so that the arrow pitches up as well as turning.
    s.checkpoint("Gate", {6, 7, 3});
    s.w.step();
    expectNear(s.forward(), glm::normalize(glm::vec3(5, 5, 0)));
    // No roll: the arrow's right axis stays level and its up leans toward world up.
    EXPECT_NEAR(s.arrow->transform().right().y, 0.f, 1e-5f);
    EXPECT_GT(s.up().y, 0.f);
}

TEST(ArrowPointer, FirstActiveTaggedObjectWinsAndItFollowsTheChain) {
    ArrowScene s;
    GameObject& hidden = s.checkpoint("Hidden", {1, 2, -10});
    hidden.setActive(false);
    GameObject& first = s.checkpoint("First", {1, 2, 13});
    s.checkpoint("Second", {11, 2, 3});
    s.w.step();
    expectNear(s.forward(), {0, 0, 1});

    // The first checkpoint is done; the next one tagged is the target from then on.
    s.w.engine().destroy(first);
    s.w.step(2);
    expectNear(s.forward(), {1, 0, 0});
}

TEST(ArrowPointer, KeepsTheLastRotationOnceTheTagIsGone) {
    ArrowScene s;
    GameObject& cp = s.checkpoint("Last", {-9, 2, 3});
    s.w.step();
    expectNear(s.forward(), {-1, 0, 0});
    cp.setTag("Untagged");
    s.arrow->transform().setPosition({1, 2, 50});  // the player rides on
    s.w.step(2);
    expectNear(s.forward(), {-1, 0, 0});
}

}  // namespace
