// Which cameras the world is drawn from and where: the main camera over the whole drawable,
// inset cameras (a viewport rectangle short of the whole screen, like the minimap) after it in
// their own pixels, never taking the main view whatever their depth.
#include <string>

#include <gtest/gtest.h>

#include "client/world/camera_views.h"
#include "platform/render/camera.h"
#include "test_world.h"

namespace {

using client::world::cameraViews;
using client::world::viewportPixels;
using engine::Camera;

struct World {
    testworld::TestWorld w;
    Camera& camera(const std::string& name, float depth, glm::vec4 rect = {0, 0, 1, 1}) {
        auto& c = w.make(name).addComponent<Camera>();
        c.depth = depth;
        c.viewportRect = rect;
        return c;
    }
};

TEST(WorldCameraViews, ViewportRectanglesBecomeGlPixelsFromTheBottomLeft) {
    struct Case {
        std::string name;
        glm::vec4 rect;
        glm::ivec4 pixels;
    };
    const Case cases[] = {
        {"whole screen", {0, 0, 1, 1}, {0, 0, 1280, 720}},
        {"top right quarter", {0.75f, 0, 0.25f, 0.25f}, {960, 540, 320, 180}},
        {"bottom left quarter", {0, 0.75f, 0.25f, 0.25f}, {0, 0, 320, 180}},
        {"the minimap's square",
         {1600.f / 1920, 120.f / 1080, 280.f / 1920, 280.f / 1080},
         {1067, 453, 186, 187}},
        {"hanging off the right", {0.9f, 0.5f, 0.5f, 0.5f}, {1152, 0, 128, 360}},
        {"no width", {0.2f, 0.2f, 0, 0.5f}, {256, 216, 0, 360}},
        {"off the screen", {1.5f, 0, 0.5f, 0.5f}, {1280, 360, 0, 360}},
    };
    for (const Case& c : cases) EXPECT_EQ(viewportPixels(c.rect, {1280, 720}), c.pixels) << c.name;
}

TEST(WorldCameraViews, MainViewFirstThenInsetsInDepthOrder) {
    World s;
    Camera& main = s.camera("Main", 0);
    Camera& map = s.camera("Map", 50, {0.75f, 0, 0.25f, 0.25f});
    Camera& overlay = s.camera("Overlay", -10, {0, 0, 0.5f, 0.5f});
    s.w.step();

    EXPECT_EQ(Camera::current(s.w.engine()), &main) << "an inset never takes the main view";
    const auto views = cameraViews(s.w.engine(), {1280, 720});
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].camera, &main);
    EXPECT_FALSE(views[0].inset);
    EXPECT_EQ(views[0].pixels, glm::ivec4(0, 0, 1280, 720));
    EXPECT_EQ(views[1].camera, &overlay);
    EXPECT_EQ(views[2].camera, &map);
    EXPECT_TRUE(views[2].inset);
    EXPECT_EQ(views[2].pixels, glm::ivec4(960, 540, 320, 180));
    // Each view's projection takes the aspect of its own pixels, not the drawable's.
    EXPECT_NEAR(views[2].matrices.projection[1][1] / views[2].matrices.projection[0][0],
                320.f / 180.f, 1e-4f);
}

TEST(WorldCameraViews, InsetsDrawWithoutAMainCameraAndGoWhenSwitchedOff) {
    World s;
    Camera& map = s.camera("Map", 0, {0.75f, 0, 0.25f, 0.25f});
    s.camera("Nowhere", 0, {0.5f, 0.5f, 0, 0});
    s.w.step();
    EXPECT_EQ(Camera::current(s.w.engine()), nullptr);
    auto views = cameraViews(s.w.engine(), {1280, 720});
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].camera, &map);

    map.gameObject().setActive(false);
    EXPECT_TRUE(cameraViews(s.w.engine(), {1280, 720}).empty());
    EXPECT_TRUE(cameraViews(s.w.engine(), {0, 0}).empty());
}

}  // namespace
