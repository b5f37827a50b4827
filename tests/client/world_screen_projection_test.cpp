// Game code places labels, health bars and crosshairs with engine::worldToScreen; the window
// draws the world through client::world::viewMatrices. Both must put a world point on the
// same pixel, on a full screen and in an inset's rectangle, or a label floats beside its
// object.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "client/world/view_matrices.h"
#include "platform/render/camera.h"
#include "platform/render/screen_projection.h"
#include "test_world.h"

namespace {

struct ProjectionCase {
    const char* name;
    glm::vec3 eye;
    glm::vec3 eulerDegrees;
    // Fractions of the screen: left, top, width, height, with top counted downward from the
    // screen's upper edge.
    glm::vec4 viewport;
    glm::vec3 point;
};

class ScreenProjection : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(ScreenProjection, LandsWhereTheRendererDrawsThePoint) {
    const ProjectionCase& c = GetParam();
    testworld::TestWorld w;
    auto& camera = w.make("Camera").addComponent<engine::Camera>();
    camera.fieldOfView = 55.f;
    camera.viewportRect = c.viewport;
    camera.transform().setPosition(c.eye);
    camera.transform().setEulerAngles(c.eulerDegrees);
    const glm::vec2 screen{1600.f, 720.f};

    const auto got = engine::worldToScreen(camera, c.point, screen);
    // The checks below dereference the result, so an empty one has to end the test here.
    ASSERT_TRUE(got);

    // The lens takes its aspect from the inset's own pixels, not the screen's: the minimap case
    // gives about 233 by 187, so 1.25 rather than 2.22.
    const glm::vec2 size{screen.x * c.viewport.z, screen.y * c.viewport.w};
    const client::world::ViewMatrices m = client::world::viewMatrices(
        camera.transform().position(), camera.transform().rotation(),
        {camera.fieldOfView, camera.nearClipPlane, camera.farClipPlane, size.x / size.y});
    const glm::vec4 clip = m.viewProjection * glm::vec4(c.point, 1.f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // NDC y grows upward and pixel y downward, hence the flip. In the "ahead" case the point is 16
    // deep and 1 below the axis, so ndc.y is about -0.12 and the pixel is about (800, 403).
    const glm::vec2 expected{screen.x * c.viewport.x + (ndc.x + 1.f) / 2.f * size.x,
                             screen.y * c.viewport.y + (1.f - ndc.y) / 2.f * size.y};
    EXPECT_NEAR(got->pixel.x, expected.x, 0.05f);
    EXPECT_NEAR(got->pixel.y, expected.y, 0.05f);
    // Distance is depth along the view axis, not the straight line to the eye: "up_and_right"
    // expects 11, though the point is about 11.6 away.
    EXPECT_NEAR(got->distance, clip.w, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Render, ScreenProjection,
    ::testing::Values(
        ProjectionCase{"ahead", {0, 2, -6}, {0, 0, 0}, {0, 0, 1, 1}, {0, 1, 10}},
        ProjectionCase{"up_and_right", {0, 2, -6}, {0, 0, 0}, {0, 0, 1, 1}, {3, 4, 5}},
        ProjectionCase{"turned_and_pitched", {5, 3, 2}, {15, -120, 0}, {0, 0, 1, 1}, {-4, 1, -3}},
        ProjectionCase{"minimap_inset_looking_down",
                       {0, 80, 0},
                       {90, 0, 0},
                       {0.8333f, 0.1111f, 0.1458f, 0.2593f},
                       {10, 0, 20}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(ScreenProjection, NothingBehindTheCameraOrInsideItsNearPlane) {
    testworld::TestWorld w;
    auto& camera = w.make("Camera").addComponent<engine::Camera>();
    const glm::vec2 screen{1280.f, 720.f};
    EXPECT_FALSE(engine::worldToScreen(camera, {0, 0, -5}, screen));
    // In front of the eye but nearer than the near plane, so a check on the sign of the depth
    // alone would let it through.
    EXPECT_FALSE(engine::worldToScreen(camera, {0, 0, camera.nearClipPlane / 2}, screen));
    const auto middle = engine::worldToScreen(camera, {0, 0, 5}, screen);
    ASSERT_TRUE(middle);
    // A point on the view axis has zero NDC x and y, so it lands on exactly half of each screen
    // dimension.
    EXPECT_EQ(middle->pixel, glm::vec2(640.f, 360.f));
}

}  // namespace
