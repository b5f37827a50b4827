// From a camera to clip space: the engine's +z-forward, y-up, x-right world must land on
// screen the way the player sees it (ahead in the middle, right on the right, up at the top),
// with the lens's field of view, aspect and clip planes, and culling must keep what shows.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "client/world/shape_meshes.h"
#include "client/world/view_matrices.h"
#include "platform/core/transform.h"
#include "test_world.h"

namespace {

using client::world::Lens;
using client::world::viewMatrices;

glm::vec4 clip(const client::world::ViewMatrices& m, glm::vec3 world) {
    return m.viewProjection * glm::vec4(world, 1.f);
}
glm::vec3 ndc(const client::world::ViewMatrices& m, glm::vec3 world) {
    const glm::vec4 c = clip(m, world);
    return glm::vec3(c) / c.w;
}
bool inClipVolume(glm::vec4 c) {
    return c.w > 0 && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
}

struct PoseCase {
    std::string name;
    glm::vec3 position;
    glm::quat rotation;
};

// Whatever the camera's pose, a point along its forward lands in the middle of the screen,
// one along its right on the right, one along its up at the top, and one behind it nowhere.
TEST(WorldViewMatrices, AheadRightAndUpFollowTheCamerasOwnAxes) {
    const PoseCase poses[] = {
        {"at the origin, unturned", {0, 0, 0}, glm::quat(1, 0, 0, 0)},
        {"raised and moved", {3, 2, -7}, glm::quat(1, 0, 0, 0)},
        {"turned right a quarter",
         {0, 1, 0},
         glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0))},
        {"looking down like the minimap",
         {0, 80, 0},
         glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0))},
        {"turned every way", {-4, 5, 6}, glm::quat(glm::radians(glm::vec3(20, -130, 15)))},
    };
    for (const PoseCase& p : poses) {
        SCOPED_TRACE(p.name);
        const auto m = viewMatrices(p.position, p.rotation, Lens{});
        const glm::vec3 forward = p.rotation * glm::vec3(0, 0, 1);
        const glm::vec3 right = p.rotation * glm::vec3(1, 0, 0);
        const glm::vec3 up = p.rotation * glm::vec3(0, 1, 0);
        const glm::vec3 ahead = p.position + 10.f * forward;

        ASSERT_TRUE(inClipVolume(clip(m, ahead)));
        EXPECT_NEAR(ndc(m, ahead).x, 0.f, 1e-4f);
        EXPECT_NEAR(ndc(m, ahead).y, 0.f, 1e-4f);
        EXPECT_GT(ndc(m, ahead + right).x, 0.05f);
        EXPECT_NEAR(ndc(m, ahead + right).y, 0.f, 1e-4f);
        EXPECT_GT(ndc(m, ahead + up).y, 0.05f);
        EXPECT_NEAR(ndc(m, ahead + up).x, 0.f, 1e-4f);
        EXPECT_LT(clip(m, p.position - 10.f * forward).w, 0.f);
    }
}

// The engine's own forward (Transform, turned by the Euler angles scene files give) is the
// way the camera looks: the minimap camera's (90, 0, 0) looks straight down.
TEST(WorldViewMatrices, LooksAlongTheTransformsForward) {
    testworld::TestWorld w;
    engine::Transform& t = w.make("Camera").transform();
    for (const glm::vec3 euler :
         {glm::vec3(90, 0, 0), glm::vec3(10, 35, 0), glm::vec3(-20, 200, 30)}) {
        t.setLocalEulerAngles(euler);
        const auto m = viewMatrices(t.position(), t.rotation(), Lens{});
        const glm::vec3 viewForward = -glm::vec3(glm::inverse(m.view) * glm::vec4(0, 0, 1, 0));
        EXPECT_NEAR(glm::dot(glm::normalize(viewForward), t.forward()), 1.f, 1e-5f);
        EXPECT_NEAR(ndc(m, t.position() + 5.f * t.forward()).x, 0.f, 1e-4f);
        EXPECT_GT(ndc(m, t.position() + 5.f * t.forward() + t.right()).x, 0.f);
    }
    t.setLocalEulerAngles({90, 0, 0});
    EXPECT_NEAR(t.forward().y, -1.f, 1e-5f);
}

TEST(WorldViewMatrices, LensSetsTheEdgesOfTheScreenAndTheClipPlanes) {
    struct LensCase {
        float fov, aspect;
    };
    for (const LensCase c : {LensCase{60, 16.f / 9.f}, LensCase{90, 1}, LensCase{40, 0.5f}}) {
        SCOPED_TRACE(c.fov);
        const Lens lens{c.fov, 0.5f, 200.f, c.aspect};
        const auto m = viewMatrices({0, 0, 0}, glm::quat(1, 0, 0, 0), lens);
        const float halfHeight = std::tan(glm::radians(c.fov) / 2.f) * 10.f;
        // The top edge at the vertical field of view; the right edge that times the aspect.
        EXPECT_NEAR(ndc(m, {0, halfHeight, 10}).y, 1.f, 1e-4f);
        EXPECT_NEAR(ndc(m, {halfHeight * c.aspect, 0, 10}).x, 1.f, 1e-4f);
        EXPECT_NEAR(ndc(m, {0, 0, 0.5f}).z, -1.f, 1e-4f);
        EXPECT_NEAR(ndc(m, {0, 0, 200.f}).z, 1.f, 1e-3f);
        EXPECT_FALSE(inClipVolume(clip(m, {0, 0, 0.4f})));
        EXPECT_FALSE(inClipVolume(clip(m, {0, 0, 201.f})));
    }
}

TEST(WorldViewMatrices, DegenerateLensesStillGiveFiniteMatrices) {
    for (const Lens lens : {Lens{0, 0, 0, 0}, Lens{180, -1, -5, -2}, Lens{60, 2, 2, 1}}) {
        const auto m = viewMatrices({1, 2, 3}, glm::quat(1, 0, 0, 0), lens);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(m.viewProjection[c][r]));
        EXPECT_GT(clip(m, {1, 2, 10}).w, 0.f);
    }
}

// The renderer culls back faces with the front winding frontFacesWindClockwise gives: the
// box's faces toward the camera must wind that way on screen, the far ones the other way,
// and a mirrored box (negative scale) the other way round.
TEST(WorldViewMatrices, FacesTowardTheCameraWindAsTheRendererCullsThem) {
    const auto m = viewMatrices({0.3f, 0.4f, -4}, glm::quat(1, 0, 0, 0), Lens{});
    const client::world::MeshData box = client::world::unitBox();
    for (const float mirror : {1.f, -1.f}) {
        SCOPED_TRACE(mirror);
        const glm::mat4 model = glm::scale(glm::mat4(1.f), {mirror, 1, 1});
        const bool frontClockwise =
            client::world::frontFacesWindClockwise(glm::determinant(glm::mat3(model)));
        int toward = 0;
        for (std::size_t t = 0; t < box.indices.size() / 3; ++t) {
            glm::vec3 p[3], n{0};
            for (int k = 0; k < 3; ++k) {
                const auto& v = box.vertices[box.indices[t * 3 + k]];
                const glm::vec3 world = glm::vec3(model * glm::vec4(v.position, 1));
                p[k] = ndc(m, world);
                n = glm::vec3(model * glm::vec4(v.normal, 0));
            }
            const glm::vec3 centre =
                glm::vec3(model * glm::vec4(box.vertices[box.indices[t * 3]].position, 1));
            const bool facesCamera = glm::dot(n, m.eye - centre) > 0;
            const float screenArea =
                (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
            const bool clockwise = screenArea < 0;
            EXPECT_EQ(clockwise == frontClockwise, facesCamera) << "triangle " << t;
            toward += facesCamera;
        }
        EXPECT_GT(toward, 0);
    }
}

TEST(WorldFrustum, KeepsWhatMayShowAndDropsWhatCannot) {
    const auto m = viewMatrices({0, 0, 0}, glm::quat(1, 0, 0, 0), Lens{60, 1, 100, 1});
    const client::world::Frustum frustum(m.viewProjection);
    struct SphereCase {
        std::string name;
        glm::vec3 centre;
        float radius;
        bool shows;
    };
    const SphereCase cases[] = {
        {"ahead", {0, 0, 10}, 1, true},
        {"behind", {0, 0, -10}, 1, false},
        {"behind but reaching past the near plane", {0, 0, -1}, 2, true},
        {"beyond the far plane", {0, 0, 110}, 5, false},
        {"straddling the far plane", {0, 0, 102}, 5, true},
        {"far off to the right", {40, 0, 10}, 1, false},
        {"straddling the right edge", {6.2f, 0, 10}, 1, true},
        {"above the top edge", {0, 12, 10}, 1, false},
    };
    for (const SphereCase& c : cases)
        EXPECT_EQ(frustum.mayShow(c.centre, c.radius), c.shows) << c.name;
}

}  // namespace
