// The follow camera: trailing its target, the shake (its reach, its end, requests ignored
// while it runs, the same shake for the same seed), shaking a camera another rig places,
// and the registered main camera.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "platform/packages/rpg/follow_camera.h"
#include "test_world.h"

namespace {

using engine::FollowCamera;

constexpr float kEps = 1e-4f;

void expectNear(glm::vec3 got, glm::vec3 want, float eps = kEps) {
    EXPECT_NEAR(glm::distance(got, want), 0, eps) << got.x << ", " << got.y << ", " << got.z;
}

struct Rig {
    testworld::TestWorld w;
    engine::GameObject& camera = w.make("Main Camera");
    FollowCamera& follow = camera.addComponent<FollowCamera>();
    explicit Rig(std::uint64_t seed = 1) : w(testworld::TestWorldOptions{1.0 / 60.0, seed}) {}
};

// Moves its object to a fixed point every frame, as another camera rig would.
class Placer : public engine::Behaviour {
public:
    glm::vec3 at{0.f};
    void update() override { transform().setPosition(at); }
};

// It sits `distance` behind the target's heading and `height` above it, looking at it, and
// keeps doing so as the target moves and turns.
TEST(FollowCamera, TrailsItsTarget) {
    Rig r;
    engine::GameObject& hero = r.w.make("Hero");
    hero.transform().setPosition({10, 0, 5});
    hero.transform().setEulerAngles({0, 90, 0});  // facing +x
    r.follow.setTarget(hero.transform());
    r.w.step();
    expectNear(r.camera.transform().position(), {4, 3, 5});
    expectNear(r.camera.transform().forward(), glm::normalize(glm::vec3(6, -3, 0)));

    hero.transform().setPosition({0, 1, 0});
    hero.transform().setEulerAngles({0, 180, 0});  // facing -z
    r.follow.distance = 4;
    r.follow.height = 2;
    r.w.step();
    expectNear(r.camera.transform().position(), {0, 3, 4});
    expectNear(r.camera.transform().forward(), glm::normalize(glm::vec3(0, -2, -4)));
    EXPECT_FALSE(r.follow.isShaking());
}

// Without a target the camera stays where it is and only shakes: every frame of the shake it
// is off its rest pose by no more than the strength (along its right and up axes), a second
// request meanwhile changes nothing, and afterwards it is back at rest exactly.
TEST(FollowCamera, ShakesForItsDurationThenRests) {
    Rig r;
    const glm::vec3 rest{1, 2, 3};
    r.camera.transform().setPosition(rest);
    r.camera.transform().setEulerAngles({0, 90, 0});
    r.follow.shake(0.5f, 0.3f);
    EXPECT_TRUE(r.follow.isShaking());
    int moved = 0;
    for (int frame = 0; frame < 18; ++frame) {
        if (frame == 5) r.follow.shake(3.f, 5.f);  // ignored
        r.w.step();
        const glm::vec3 off = r.camera.transform().position() - rest;
        EXPECT_LE(std::abs(off.y), 0.5f + kEps);
        EXPECT_LE(std::abs(glm::dot(off, r.camera.transform().right())), 0.5f + kEps);
        EXPECT_NEAR(glm::dot(off, r.camera.transform().forward()), 0, kEps);
        moved += glm::length(off) > 1e-3f ? 1 : 0;
    }
    EXPECT_GE(moved, 15);
    EXPECT_FALSE(r.follow.isShaking());  // 0.3 s is 18 frames
    r.w.step();
    EXPECT_EQ(r.camera.transform().position(), rest);
    r.w.step(10);
    EXPECT_EQ(r.camera.transform().position(), rest);

    // A new request once it rests is taken; a duration of 0 is not.
    r.follow.shake(0.5f, 0.f);
    EXPECT_FALSE(r.follow.isShaking());
    r.follow.shake(0.5f, 0.1f);
    EXPECT_TRUE(r.follow.isShaking());
}

// The shake comes from the engine's seeded source: the same seed shakes the same way.
TEST(FollowCamera, ShakeIsTheSameForTheSameSeed) {
    auto path = [](std::uint64_t seed) {
        Rig r(seed);
        r.follow.shake(1.f, 0.2f);
        std::vector<glm::vec3> out;
        for (int i = 0; i < 12; ++i) {
            r.w.step();
            out.push_back(r.camera.transform().position());
        }
        return out;
    };
    EXPECT_EQ(path(7), path(7));
    EXPECT_NE(path(7), path(8));
}

// On a camera another rig places every frame, the shake adds to the rig's pose and leaves
// the rig's pose alone once it is over; with a target, it adds to the trailing pose.
TEST(FollowCamera, ShakesOnTopOfWhatPlacesTheCamera) {
    {
        Rig r;
        auto& placer = r.camera.addComponent<Placer>();
        placer.at = {5, 5, 5};
        r.w.step();
        r.follow.shake(0.4f, 0.25f);
        for (int frame = 0; frame < 15; ++frame) {
            placer.at.x += 0.1f;  // the rig moves on
            r.w.step();
            EXPECT_LE(glm::distance(r.camera.transform().position(), placer.at),
                      0.4f * std::sqrt(2.f) + kEps);
        }
        r.w.step(2);
        EXPECT_EQ(r.camera.transform().position(), placer.at);
    }
    {
        Rig r;
        engine::GameObject& hero = r.w.make("Hero");
        r.follow.setTarget(hero.transform());
        r.follow.shake(0.4f, 0.1f);
        r.w.step();
        EXPECT_GT(glm::distance(r.camera.transform().position(), glm::vec3(0, 3, -6)), 1e-3f);
        r.w.step(7);
        expectNear(r.camera.transform().position(), {0, 3, -6});
    }
}

// The registered main camera is whatever was registered last on that engine, and none once it
// is removed; another engine has its own.
TEST(FollowCamera, RegisteredMainCamera) {
    Rig r;
    engine::Engine& e = r.w.engine();
    EXPECT_EQ(FollowCamera::registeredMainCamera(e), nullptr);
    FollowCamera::registerMainCamera(e, &r.camera);
    EXPECT_EQ(FollowCamera::registeredMainCamera(e), &r.camera);
    Rig other;
    EXPECT_EQ(FollowCamera::registeredMainCamera(other.w.engine()), nullptr);
    e.destroy(r.camera);
    r.w.step();
    EXPECT_EQ(FollowCamera::registeredMainCamera(e), nullptr);
}

}  // namespace
