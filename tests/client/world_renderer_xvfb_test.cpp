// The world drawn in a real window (OpenGL ES 3.0 under Xvfb, Mesa's software renderer): small
// scenes built in code, one frame drawn, pixels read back where the camera must put things.
// Each scene's frame is saved to screenshots/world/<scene>.png in the build folder, to look at.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "client/gl/gl.h"
#include "client/gl/screenshot.h"
#include "client/window/window.h"
#include "client/world/world_renderer.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "test_world.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::MeshKind;
using testworld::TestWorld;

// draw() asserts that the drawable has exactly this size, because at() uses these constants to
// index the pixels. Any other size would make it read the wrong ones.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

// What a pixel must look like.
enum class Looks { Sky, Red, Green, Blue, RedBehindBlue, Spark };

// Compares channels with each other rather than with exact values, so shading may darken a shape
// and it still counts. Only Sky is held to a given colour, within 3 of 255 per channel.
bool looks(glm::ivec3 c, Looks what, glm::ivec3 sky) {
    // The strong channel must be more than twice each other one: (120, 40, 30) is red, (120, 70,
    // 30) is not. The floor of 50 keeps near-black pixels such as (9, 2, 2) from counting as a
    // colour.
    const auto dominant = [&](int strong, int a, int b) {
        return strong > 50 && strong > 2 * a && strong > 2 * b;
    };
    switch (what) {
        case Looks::Sky:
            return glm::all(glm::lessThanEqual(glm::abs(c - sky), glm::ivec3(3)));
        case Looks::Red:
            return dominant(c.r, c.g, c.b);
        case Looks::Green:
            return dominant(c.g, c.r, c.b);
        case Looks::Blue:
            return dominant(c.b, c.r, c.g);
        case Looks::RedBehindBlue:
            // A blend such as (110, 25, 140) passes here but not as Blue, since 140 is less than
            // twice 110. So this look and the plain ones tell a covered box from a pane with
            // nothing red behind it.
            return c.r > 40 && c.b > 40 && c.g < std::min(c.r, c.b);
        case Looks::Spark:
            // Bright yellow to orange, such as (255, 180, 80). White fails on its blue, a plain
            // red shape on its green.
            return c.r > 200 && c.g > 140 && c.b < 150;
    }
    return false;
}

const char* name(Looks what) {
    switch (what) {
        case Looks::Sky:
            return "sky";
        case Looks::Red:
            return "red";
        case Looks::Green:
            return "green";
        case Looks::Blue:
            return "blue";
        case Looks::RedBehindBlue:
            return "red behind blue";
        case Looks::Spark:
            return "a spark";
    }
    return "?";
}

// One window and one renderer serve the whole suite, while each test has its own pixels. draw()
// fills rgba_, which at() and anyIn() read without a bounds check, so a frame must be drawn before
// either is called.
class WorldRendererXvfb : public ::testing::Test {
protected:
    // The window comes first, since GL calls need a current context. A failure leaves a null
    // pointer and its reason in why_, for SetUp() to report.
    static void SetUpTestSuite() {
        std::string why;
        // release() hands ownership to the static pointer, so TearDownTestSuite() must delete it.
        window_ = client::Window::open({"world test", kWidth, kHeight, false}, &why).release();
        if (!window_) {
            why_ = why;
            return;
        }
        renderer_ = client::WorldRenderer::create(&why).release();
        if (!renderer_) why_ = why;
    }
    // The renderer goes first, while the window still exists. After a failed setup a pointer may
    // be null, which delete accepts.
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
        delete window_;
        window_ = nullptr;
    }
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use both pointers
    // unchecked.
    void SetUp() override { ASSERT_TRUE(window_ && renderer_) << why_; }

    // Draws one frame of the world and keeps its pixels (top row first).
    void draw(const engine::Engine& engine, const std::string& shot) {
        const glm::ivec2 size = window_->drawableSize();
        ASSERT_EQ(size, glm::ivec2(kWidth, kHeight));
        renderer_->draw(engine, size);
        // Asked straight after drawing, so that an error here comes from no later than the
        // renderer's calls and not from the readback.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // The pixels and the picture are both taken before swap(), because the back buffer's
        // content is undefined after it.
        rgba_ = client::gl::readFramebufferRgba(size);
        std::string why;
        const fs::path file = fs::path(OUTRIDER_SCREENSHOT_DIR) / "world" / (shot + ".png");
        fs::create_directories(file.parent_path());
        EXPECT_TRUE(client::gl::writeFramebufferPng(file, size, &why)) << why;
        window_->swap();
    }
    // (x, y) from the top left, as fractions of the drawable.
    glm::ivec3 at(float x, float y) const {
        // A fraction of 1 would give column 320, one past the last, so it is clamped to 319. 0.5
        // gives column 160 and row 90.
        const int px = std::clamp(static_cast<int>(x * kWidth), 0, kWidth - 1);
        const int py = std::clamp(static_cast<int>(y * kHeight), 0, kHeight - 1);
        // Four bytes per pixel, rows from the top: the middle is (90 * 320 + 160) * 4 = 115840.
        // Alpha is skipped.
        const std::size_t i = (static_cast<std::size_t>(py) * kWidth + px) * 4;
        return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
    }
    // Steps about one pixel at a time and stops at the first match. It suits things whose exact
    // pixel is not worth fixing, such as sparks.
    bool anyIn(float x0, float y0, float x1, float y1, Looks what) const {
        for (float y = y0; y <= y1; y += 1.f / kHeight)
            for (float x = x0; x <= x1; x += 1.f / kWidth)
                if (looks(at(x, y), what, sky())) return true;
        return false;
    }
    // Taken from the renderer's own fog colour, so the expected sky follows its lighting: a
    // channel of 0.6 becomes 153.
    static glm::ivec3 sky() {
        const glm::vec3 s = renderer_->lighting().fogColor;
        return glm::ivec3(glm::round(s * 255.f));
    }

    static inline client::Window* window_ = nullptr;
    static inline client::WorldRenderer* renderer_ = nullptr;
    static inline std::string why_;
    std::vector<unsigned char> rgba_;
};

// Angles are in degrees. The component is returned so that a scene can go on to set its depth or
// viewport.
engine::Camera& camera(TestWorld& w, glm::vec3 position, glm::vec3 euler = {0, 0, 0}) {
    GameObject& o = w.make("Camera");
    o.transform().setPosition(position);
    o.transform().setLocalEulerAngles(euler);
    return o.addComponent<engine::Camera>();
}

// The size goes into the mesh, not the transform, which leaves the object's scale free for a scene
// to change, as the mirrored one does.
engine::MeshRenderer& shape(TestWorld& w, MeshKind kind, glm::vec3 position, glm::vec4 color,
                            glm::vec3 size = {1, 1, 1}) {
    GameObject& o = w.make("Shape");
    o.transform().setPosition(position);
    auto& m = o.addComponent<engine::MeshRenderer>();
    m.mesh = kind;
    m.color = color;
    m.size = size;
    return m;
}

// The main channel is at least eight times the others, far above the factor of two that looks()
// asks for.
const glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1.f};
const glm::vec4 kGreen{0.1f, 0.8f, 0.1f, 1.f};

struct Point {
    float x, y;  // fractions of the drawable from the top left
    Looks looks;
};

// All points are checked on the same frame. The name is also the picture's file name, so it has to
// be unique and valid as one.
struct SceneCase {
    std::string name;
    std::function<void(TestWorld&)> build;
    std::vector<Point> points;
};

// A camera at (0, 1, -5) looking along +z, as the scenes place their main camera.
void mainCamera(TestWorld& w) {
    camera(w, {0, 1, -5});
}

const SceneCase kScenes[] = {
    {"red_box_ahead",
     [](TestWorld& w) {
         mainCamera(w);
         shape(w, MeshKind::Box, {0, 1, 0}, kRed);
     },
     {{0.5f, 0.5f, Looks::Red}, {0.02f, 0.02f, Looks::Sky}, {0.98f, 0.98f, Looks::Sky}}},
    {"no_camera",
     [](TestWorld& w) {
         // With no camera there is no view to draw, yet the frame must still be cleared to the sky
         // colour.
         shape(w, MeshKind::Box, {0, 1, 0}, kRed);
     },
     {{0.5f, 0.5f, Looks::Sky}}},
    {"camera_turned_away",
     [](TestWorld& w) {
         camera(w, {0, 1, -5}, {0, 180, 0});
         shape(w, MeshKind::Box, {0, 1, 0}, kRed);
     },
     {{0.5f, 0.5f, Looks::Sky}}},
    // +x is the camera's right, +y its up: nothing is mirrored.
    {"right_and_up",
     [](TestWorld& w) {
         mainCamera(w);
         // Two units to the right lands near 0.7 across, and the ball 1.5 above the eye near 0.25
         // down. A flipped axis would put them at 0.3 or 0.75, where sky is expected.
         shape(w, MeshKind::Box, {2, 1, 0}, kRed);
         shape(w, MeshKind::Sphere, {0, 2.5f, 0}, kGreen);
     },
     {{0.7f, 0.5f, Looks::Red},
      {0.3f, 0.5f, Looks::Sky},
      {0.5f, 0.25f, Looks::Green},
      {0.5f, 0.75f, Looks::Sky}}},
    {"see_through_in_front",
     [](TestWorld& w) {
         mainCamera(w);
         shape(w, MeshKind::Box, {0, 1, 0}, kRed);
         // The pane is 3 wide and nearer than the box, which is 1 wide, so at 0.3 across only the
         // pane is hit, while the middle shows both.
         shape(w, MeshKind::Box, {0, 1, -2}, {0.1f, 0.1f, 1.f, 0.5f}, {3, 1, 0.2f});
     },
     {{0.5f, 0.5f, Looks::RedBehindBlue}, {0.3f, 0.5f, Looks::Blue}, {0.5f, 0.1f, Looks::Sky}}},
    // Solid shapes show their outside only; a mirrored one is no exception.
    {"inside_a_box",
     [](TestWorld& w) {
         mainCamera(w);
         // The box is centred on the camera with its walls 2 units away, so only inner faces are
         // in view.
         shape(w, MeshKind::Box, {0, 1, -5}, kRed, {4, 4, 4});
     },
     {{0.5f, 0.5f, Looks::Sky}}},
    {"mirrored_box",
     [](TestWorld& w) {
         mainCamera(w);
         // A scale of -1 in x reverses the winding of the triangles, which decides the side that
         // face culling drops.
         shape(w, MeshKind::Capsule, {0, 1, 0}, kRed, {1, 2, 1})
             .transform()
             .setLocalScale({-1, 1, 1});
     },
     {{0.5f, 0.5f, Looks::Red}}},
    // Planes show from below as well.
    {"plane_from_below",
     [](TestWorld& w) {
         // Minus 60 degrees looks up. The middle ray meets the plane, 5 units above, at about z =
         // 2.9, well within its extent of -7 to 13.
         camera(w, {0, 0, 0}, {-60, 0, 0});
         shape(w, MeshKind::Plane, {0, 5, 3}, kGreen, {20, 1, 20});
     },
     {{0.5f, 0.5f, Looks::Green}}},
    // The minimap: an inset camera high above another spot, looking down, drawn in its corner
    // over the main view, which stays the main camera's though the inset's depth is higher.
    {"minimap_inset",
     [](TestWorld& w) {
         mainCamera(w);
         shape(w, MeshKind::Box, {0, 1, 0}, kRed);
         shape(w, MeshKind::Plane, {40, 0, 0}, kGreen, {30, 1, 30});
         engine::Camera& map = camera(w, {40, 20, 0}, {90, 0, 0});
         map.depth = 10;
         // Covers 0.7 to 1 across and 0 to 0.4 down from the top, so its middle is (0.85, 0.2),
         // the point expected to be green.
         map.viewportRect = {0.7f, 0.f, 0.3f, 0.4f};
     },
     {{0.5f, 0.5f, Looks::Red}, {0.85f, 0.2f, Looks::Green}, {0.5f, 0.1f, Looks::Sky}}},
};

TEST_F(WorldRendererXvfb, ScenesLandWhereTheCameraPutsThem) {
    for (const SceneCase& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        // A fresh world for each scene, so no object carries over, though the renderer is the same
        // one throughout.
        TestWorld w;
        scene.build(w);
        w.step();
        draw(w.engine(), scene.name);
        for (const Point& p : scene.points) {
            const glm::ivec3 c = at(p.x, p.y);
            EXPECT_TRUE(looks(c, p.looks, sky()))
                << "at (" << p.x << ", " << p.y << ") expected " << name(p.looks) << ", got " << c.r
                << " " << c.g << " " << c.b;
        }
    }
}

TEST_F(WorldRendererXvfb, PlayingEffectsShowAsSparksThatGo) {
    TestWorld w;
    mainCamera(w);
    GameObject& effect = w.make("Effect");
    effect.transform().setPosition({0, 1, 0});
    effect.addComponent<engine::ParticleSystem>().duration = 2.f;
    w.step();
    draw(w.engine(), "sparks_playing");
    EXPECT_TRUE(anyIn(0.35f, 0.3f, 0.65f, 0.7f, Looks::Spark));
    // No step runs between stop() and the next draw, so the sparks must go from the stopped state
    // alone, not because time has passed.
    effect.getComponent<engine::ParticleSystem>()->stop();
    draw(w.engine(), "sparks_stopped");
    EXPECT_FALSE(anyIn(0.35f, 0.3f, 0.65f, 0.7f, Looks::Spark));
}

// What stands still is drawn from batches on the GPU (scenery_cache.h) once it has settled:
// it shows where it stands, goes when switched off, and shows where it went when moved.
TEST_F(WorldRendererXvfb, StillThingsDrawnFromBatchesShowAsTheyAreNow) {
    TestWorld w;
    mainCamera(w);
    engine::MeshRenderer& box = shape(w, MeshKind::Box, {0, 1, 0}, kRed);
    shape(w, MeshKind::Sphere, {-2, 1, 0}, kGreen);
    // Counts items rather than batches, since one batch can hold several meshes.
    const auto batched = [] {
        std::size_t n = 0;
        for (const auto& b : renderer_->scenery().batches()) n += b.items.size();
        return n;
    };
    // The renderer's cache settles through drawn frames, so each round both steps and draws, one
    // round more than kQuietFrames.
    for (int i = 0; i <= client::world::SceneryCache::kQuietFrames; ++i) {
        w.step();
        draw(w.engine(), "scenery_settling");
    }
    // Without this the pixel checks below could pass with both shapes still drawn from the
    // ordinary list.
    EXPECT_EQ(batched(), 2u);
    draw(w.engine(), "scenery_batched");
    EXPECT_TRUE(looks(at(0.5f, 0.5f), Looks::Red, sky()));
    EXPECT_TRUE(anyIn(0.2f, 0.4f, 0.35f, 0.6f, Looks::Green));

    box.transform().setPosition({2, 1, 0});
    w.step();
    draw(w.engine(), "scenery_moved");
    // Only the ball is left in a batch. A stale copy of the box would still show red in the
    // middle, which must now be sky.
    EXPECT_EQ(batched(), 1u);
    EXPECT_TRUE(looks(at(0.5f, 0.5f), Looks::Sky, sky()));
    EXPECT_TRUE(anyIn(0.65f, 0.4f, 0.8f, 0.6f, Looks::Red));

    // The box has been still for just one frame since its move, so this switches off a shape that
    // is drawn from the list.
    box.gameObject().setActive(false);
    w.step();
    draw(w.engine(), "scenery_switched_off");
    EXPECT_FALSE(anyIn(0.55f, 0.3f, 0.95f, 0.7f, Looks::Red));
    EXPECT_TRUE(anyIn(0.2f, 0.4f, 0.35f, 0.6f, Looks::Green));
}

}  // namespace
