// The player's death in the window: level 8 taken and started as its losing script plays it,
// then the player brought down by the toolkit's own damage operation, as the wolves bring him
// down. While he lies dead, before the fail popup, and then under the popup, the 3D world is
// still drawn from where the camera last was: grass and the road below the horizon, not the
// sky the window is cleared to. (The death used to hide the on-foot camera, which left only
// the sky, the minimap and the popup.)
//
// The frames stay in the build folder (screenshots/dying/) to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "client/client.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"
#include "script.h"
#include "script_runner.h"
#include "support/content_runtime.h"
#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;
using clienttest::PixelRect;
using clienttest::PngImage;

const fs::path kScripts = fs::path(OUTRIDER_REPOSITORY_CONTENT) / "scripts";
const fs::path kShots = fs::path(OUTRIDER_SCREENSHOT_DIR) / "dying";
constexpr double kFrameTime = 1.0 / 60.0;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The losing script of level 8 up to the moment the level has started, before the walk into
// the wolves.
outrider::Script levelEightStarted() {
    const fs::path file = kScripts / "lose" / "level-8-wolves.txt";
    const std::string full = readAll(file);
    const std::string intoTheWolves = "# South into the wolves' sight";
    const std::size_t at = full.find(intoTheWolves);
    EXPECT_NE(at, std::string::npos) << file.string() << " has no step into the wolves";
    return outrider::parseScript(full.substr(0, at), file.string());
}

// Ground: grass (green above the other two, as the lit ground is drawn) or the beige road
// (red over green over blue), whichever the camera has in front of the player; `light` is the
// share of its brightness that shows (below 1 under the popups' dim).
double groundShare(const PngImage& image, const PixelRect& r, double light = 1.0) {
    const double bright = 60 * light;
    const double margin = 15 * light;
    int grassy = 0, all = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            const glm::ivec3 c = image.at(x, y);
            const bool grass = c.g > bright && c.g > c.r + margin && c.g > c.b + margin;
            const bool road = c.r > 90 * light && c.r > c.g + 5 * light && c.g > c.b + 10 * light;
            grassy += grass || road;
            ++all;
        }
    return all ? static_cast<double>(grassy) / all : 0.0;
}

class DyingInTheWindow : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(kShots);
        clienttest::ContentRuntime made = clienttest::contentRuntime();
        rt_ = std::move(made.rt);
        client::ClientOptions co;
        co.width = 1280;
        co.height = 720;
        co.vsync = false;
        co.screenshotDir = kShots;
        std::string why;
        window_ = client::Client::open(rt_, made.index, co, &why);
        ASSERT_TRUE(window_) << why;
        outrider::GameSession::Hooks hooks;
        hooks.afterFrame = [this] { return window_->pumpEvents(); };
        hooks.screenshot = [this](std::string_view name) { window_->requestScreenshot(name); };
        session_ = std::make_unique<outrider::GameSession>(rt_, kFrameTime, hooks);
    }

    engine::Engine& engine() { return *rt_.engine; }

    // The next frame drawn, read back from its file.
    PngImage shot(const std::string& name) {
        session_->screenshot(name);
        session_->runFrames(1);
        auto image = PngImage::read(kShots / (name + ".png"));
        if (!image) ADD_FAILURE() << "no screenshot " << (kShots / (name + ".png")).string();
        return image.value_or(PngImage());
    }

    bool shown(const std::string& path) {
        engine::GameObject* o = engine().findByPath(path);
        return o && o->activeInHierarchy();
    }

    // The world below the horizon, in a strip of the frame that no popup covers.
    static void expectTheWorldDrawn(const PngImage& frame, double light = 1.0) {
        ASSERT_GT(frame.width(), 0);
        const glm::ivec3 sky = frame.at(frame.width() / 2, frame.height() / 20);
        const PixelRect lowerLeft{frame.width() / 50, frame.height() * 4 / 5, frame.width() / 4,
                                  frame.height() / 7};
        const PixelRect bottom{0, frame.height() * 19 / 20, frame.width(), frame.height() / 20};
        EXPECT_LT(frame.shareNear(bottom, sky, 6), 0.05) << "the sky where the ground should be";
        EXPECT_GT(groundShare(frame, lowerLeft, light), 0.8) << "no ground in the lower left";
    }

    engine::Runtime rt_;
    std::unique_ptr<client::Client> window_;
    std::unique_ptr<outrider::GameSession> session_;
};

TEST_F(DyingInTheWindow, TheWorldStaysDrawnFromTheLastViewUpToTheFailPopupAndUnderIt) {
    engine().scenes().loadScene("MainScene");
    session_->runFrames(1);
    outrider::ScriptRunner runner(*session_);
    ASSERT_TRUE(runner.run(levelEightStarted()));
    ASSERT_EQ(runner.failures(), 0);
    ASSERT_TRUE(shown("Level 8"));
    expectTheWorldDrawn(shot("alive"));

    engine::GameObject* player = engine().findWithTag("Player");
    ASSERT_NE(player, nullptr);
    player->getComponent<engine::CharacterStatus>()->onDamage(100000, 0);
    session_->runFrames(30);  // half a second: dead, the level failed, no popup yet
    EXPECT_EQ(engine().findWithTag("Player"), nullptr);
    EXPECT_FALSE(shown("PopCanvas/LevelFailPopup"));
    expectTheWorldDrawn(shot("dead"));

    session_->runFrames(120);  // the fail popup comes 2 s after the death
    EXPECT_TRUE(shown("PopCanvas/LevelFailPopup"));
    // Under the popup the world is dimmed, not gone: about a third of its light shows.
    expectTheWorldDrawn(shot("failed"), 0.3);
}

}  // namespace
