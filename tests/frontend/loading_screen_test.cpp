// The loading screen of the game's content: it loads the gameplay scene in the background one
// frame after it starts, says so once, keeps its bar on the reported progress while frames go
// on, and hands over to the gameplay scene with no input from the player.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frontend/loading_bar_script.h"
#include "game/game_types.h"
#include "game_content.h"
#include "platform/content/asset_kinds.h"
#include "platform/content/content_index.h"
#include "platform/content/scene_loader.h"
#include "platform/ui/graphic.h"
#include "test_world.h"

namespace {

using testworld::TestWorld;

struct LoadingScreen {
    TestWorld w;

    LoadingScreen() {
        testworld::registerGameContent(w);
        w.engine().scenes().loadScene("Loading");
        w.step();  // "Loading" takes over at the end of this frame
    }
    engine::Image* bar() {
        for (engine::GameObject* root : w.engine().sceneRoots())
            if (engine::Transform* t = root->transform().find("BarFrame/Bar"))
                return t->gameObject().getComponent<engine::Image>();
        return nullptr;
    }
    std::size_t linesStartingWith(const std::string& start) {
        std::size_t n = 0;
        for (const auto& line : w.log().lines()) n += line.text.rfind(start, 0) == 0;
        return n;
    }
};

// Headless frames take microseconds, far less than building the gameplay scene on its
// worker; the frames here are paced a little so that the load spans many of them, as it does
// at a phone's frame rate.
TEST(LoadingScreen, LoadsTheGameplaySceneInTheBackgroundWithItsBarFollowingTheProgress) {
    LoadingScreen s;
    ASSERT_EQ(s.w.engine().scenes().activeSceneName(), "Loading");

    std::vector<float> fills;
    for (int frame = 0; frame < 5000 && s.w.engine().scenes().activeSceneName() == "Loading";
         ++frame) {
        if (engine::Image* bar = s.bar()) fills.push_back(bar->fillAmount());
        // A second start while the load runs is ignored: one load, one line.
        if (frame == 3) s.w.engine().findObjectOfType<outrider::LoadingBarScript>()->LoadButton();
        s.w.step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(s.w.engine().scenes().activeSceneName(), "MainScene");
    EXPECT_EQ(s.linesStartingWith("Pro :"), 1u);  // once, not per frame, with the second start
    EXPECT_TRUE(s.w.logged("Pro :0"));
    ASSERT_FALSE(fills.empty());
    for (std::size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
    EXPECT_LE(fills.back(), 0.9f);  // never set to a final full bar
    EXPECT_EQ(s.w.errorCount(), 0u);
}

}  // namespace
