// The whole road in the window: `outrider play` plays the content's demo script (menu, level
// selection, loading screen, the gameplay scene's briefing and start, a level won) in a real
// window with OpenGL ES under Xvfb and saves screenshots at the named moments; the same
// script headless must write the same log and leave the same store. The screenshots are then
// checked against the scenes: the menu's buttons where the menu scene puts them, the loading
// bar part-filled, the HUD's clock and objective list, and a 3D view that is not empty.
//
// The screenshots stay in the build folder (screenshots/road/) for CI to keep.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"
#include "program.h"
#include "script_runner.h"
#include "support/content_runtime.h"
#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;
using clienttest::PixelRect;
using clienttest::PngImage;

const fs::path kContent = OUTRIDER_REPOSITORY_CONTENT;
const fs::path kShots = fs::path(OUTRIDER_SCREENSHOT_DIR) / "road";
const fs::path kWork = fs::path(OUTRIDER_SCREENSHOT_DIR) / "road-run";

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome outrider(std::vector<std::string> args) {
    args.insert(args.begin(), "outrider");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Outcome r;
    r.status = outrider::runProgram(static_cast<int>(argv.size()), argv.data(), out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Both runs once for the whole suite: the window's is the slow one.
class Road : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fs::remove_all(kShots);
        fs::remove_all(kWork);
        fs::create_directories(kWork);
        const std::string script = (kContent / "scripts" / "demo.txt").string();
        window_ = outrider({"play", "--content", kContent.string(), "--script", script, "--store",
                            (kWork / "window.db").string(), "--log",
                            (kWork / "window.log").string(), "--screenshots", kShots.string(),
                            "--width", "1280", "--height", "720", "--no-vsync"});
        headless_ = outrider({"run", "--content", kContent.string(), "--script", script, "--store",
                              (kWork / "headless.db").string(), "--log",
                              (kWork / "headless.log").string()});
    }

    static PngImage shot(const std::string& name) {
        auto image = PngImage::read(kShots / (name + ".png"));
        if (!image) ADD_FAILURE() << "no screenshot " << (kShots / (name + ".png")).string();
        return image.value_or(PngImage());
    }

    static Outcome window_;
    static Outcome headless_;
};

Outcome Road::window_;
Outcome Road::headless_;

// Where a graphic of a scene sits, in the pixels of a screenshot of `size`: the scene is
// loaded headless and the graphic's reference rectangle stretched as the window stretches it.
struct SceneGraphics {
    explicit SceneGraphics(const std::string& scene) : rt(clienttest::contentRuntime().rt) {
        rt.engine->scenes().loadScene(scene);
        rt.engine->runFrame(1.0 / 60.0);
    }

    engine::Graphic* graphic(const std::string& path) const {
        engine::GameObject* object = rt.engine->findByPath(path);
        return object ? object->getComponent<engine::Graphic>() : nullptr;
    }

    PixelRect rect(const std::string& path, const PngImage& image) const {
        engine::Graphic* g = graphic(path);
        if (!g) {
            ADD_FAILURE() << "no graphic at " << path;
            return {};
        }
        const engine::Rect r = g->screenRect();
        const glm::vec2 screen = engine::uiScreenOf(*rt.engine).size;
        const float sx = static_cast<float>(image.width()) / screen.x;
        const float sy = static_cast<float>(image.height()) / screen.y;
        return {static_cast<int>(r.x * sx), static_cast<int>(r.y * sy),
                static_cast<int>(r.width * sx), static_cast<int>(r.height * sy)};
    }

    engine::Runtime rt;
};

// A colour drawn with its alpha over an opaque one.
glm::ivec3 over(glm::vec4 top, glm::vec4 below) {
    return clienttest::bytes(
        glm::vec4(glm::vec3(top) * top.a + glm::vec3(below) * (1.f - top.a), 1.f));
}

PixelRect inner(PixelRect r, int margin) {
    return {r.x + margin, r.y + margin, r.width - 2 * margin, r.height - 2 * margin};
}

TEST_F(Road, TheWindowPlaysTheDemoToTheWinAsHeadlessDoes) {
    ASSERT_EQ(window_.status, 0) << window_.err;
    ASSERT_EQ(headless_.status, 0) << headless_.err;
    const std::string windowLog = readAll(kWork / "window.log");
    EXPECT_NE(windowLog.find("level won: Level 1"), std::string::npos) << windowLog;
    EXPECT_EQ(windowLog, readAll(kWork / "headless.log"));

    const Outcome windowStore =
        outrider({"store", "--store", (kWork / "window.db").string(), "dump"});
    const Outcome headlessStore =
        outrider({"store", "--store", (kWork / "headless.db").string(), "dump"});
    ASSERT_EQ(windowStore.status, 0) << windowStore.err;
    EXPECT_EQ(windowStore.out, headlessStore.out);  // the dump, key by key
    EXPECT_NE(windowStore.out.find("Level 1 = 1"), std::string::npos) << windowStore.out;
}

TEST_F(Road, TheMenusButtonsAreWhereTheMenuSceneHasThem) {
    const PngImage menu = shot("menu");
    ASSERT_GT(menu.width(), 0);
    const SceneGraphics scene("Menu");
    const glm::vec4 background = scene.graphic("TitleCanvas/Background")->color;
    for (const char* button :
         {"TitleCanvas/Play", "TitleCanvas/Rate", "TitleCanvas/Share", "TitleCanvas/Exit"}) {
        SCOPED_TRACE(button);
        const PixelRect r = scene.rect(button, menu);
        const glm::ivec3 face = over(scene.graphic(button)->color, background);
        // Most of the button is its face (its label covers the rest) ...
        EXPECT_GT(menu.shareNear(inner(r, 3), face, 6), 0.5);
        // ... and its label is drawn on it.
        EXPECT_GT(menu.distinctColours(inner(r, 3)), 4u);
        // Just above it is the background.
        const PixelRect above{r.x, r.y - 8, r.width, 4};
        EXPECT_GT(menu.shareNear(above, clienttest::bytes(background), 6), 0.9);
    }
}

TEST_F(Road, TheLoadingBarIsPartFilled) {
    const PngImage loading = shot("loading");
    ASSERT_GT(loading.width(), 0);
    const SceneGraphics scene("Loading");
    const PixelRect bar = scene.rect("LoadingCanvas/BarFrame/Bar", loading);
    const glm::ivec3 fill = clienttest::bytes(scene.graphic("LoadingCanvas/BarFrame/Bar")->color);
    const PixelRect left{bar.x + 2, bar.y + 2, bar.width / 4, bar.height - 4};
    const PixelRect rightEnd{bar.x + bar.width - bar.width / 40, bar.y + 2, bar.width / 40 - 2,
                             bar.height - 4};
    EXPECT_GT(loading.shareNear(left, fill, 8), 0.95) << "the bar's start is filled";
    EXPECT_LT(loading.shareNear(rightEnd, fill, 8), 0.05) << "the bar's end is not";
}

TEST_F(Road, TheHudShowsTheClockAndTheObjectives) {
    const PngImage hud = shot("hud");
    ASSERT_GT(hud.width(), 0);
    const SceneGraphics scene("MainScene");
    // Text is many shades of its colour against the clock's face and the list's box.
    EXPECT_GT(hud.distinctColours(scene.rect("HUD/Clock/TimeText", hud)), 6u);
    EXPECT_GT(hud.distinctColours(scene.rect("HUD/ObjectiveList", hud)), 6u);
}

TEST_F(Road, TheWorldIsDrawnBehindTheHud) {
    const PngImage hud = shot("hud");
    ASSERT_GT(hud.width(), 0);
    // The middle of the screen, where no widget is: ground, buildings, the player, the sky.
    const PixelRect middle{hud.width() / 3, hud.height() / 3, hud.width() / 3, hud.height() / 3};
    EXPECT_GT(hud.distinctColours(middle), 20u);
    const glm::ivec3 centre = hud.at(hud.width() / 2, hud.height() / 2);
    EXPECT_LT(hud.shareNear(middle, centre, 2), 0.95) << "more than one flat colour";
}

}  // namespace
