// The main menu's buttons: each advert is asked for in the same frame as what follows it, the
// exit popup hides exactly a second after "no", "yes" quits, and the menu undoes a paused
// time scale before anything can be pressed.
#include <gtest/gtest.h>

#include "frontend/menu.h"
#include "frontend/scene_buttons.h"
#include "platform/app/url_opener.h"
#include "test_world.h"

namespace {

using engine::AdvertCall;
using testworld::TestWorld;

// Fixture for the menu tests. The popup starts hidden and the time scale is nearly stopped before
// the menu component is added, so a visible popup or a normal time scale later on can only be the
// menu's doing.
struct Menu {
    TestWorld w;
    engine::GameObject* popup = nullptr;
    outrider::menu* buttons = nullptr;

    Menu() {
        w.engine().scenes().registerScene("selection",
                                          [](engine::Engine& e) { e.createObject("Levels"); });
        popup = &w.make("ExitPopup");
        popup->setActive(false);
        w.engine().time().setTimeScale(0.001);  // as a paused gameplay scene leaves it
        buttons = &w.make("Menu").addComponent<outrider::menu>();
        buttons->exitpopup = *popup;
        // By the end of this frame the menu must have put the time scale back to 1; the first test
        // reads it before pressing anything.
        w.step();
    }
    // Keeps the order and any repeats of the advert calls, so comparing with a one-element list
    // also shows that no second advert was asked for.
    std::vector<int> interstitials() {
        std::vector<int> shown;
        for (const auto& r : w.adverts().records())
            if (r.call == AdvertCall::ShowInterstitial) shown.push_back(r.placement);
        return shown;
    }
};

TEST(Menu, PlayAsksForItsAdvertAndTheLevelSelectionInOneFrame) {
    Menu m;
    EXPECT_DOUBLE_EQ(m.w.engine().time().timeScale(), 1.0);
    m.buttons->play();
    EXPECT_EQ(m.interstitials(), std::vector<int>{0});
    // The load is only pending here; the active scene changes in the step that follows.
    EXPECT_TRUE(m.w.engine().scenes().loadPending());
    m.w.step();
    EXPECT_EQ(m.w.engine().scenes().activeSceneName(), "selection");
}

TEST(Menu, ExitShowsThePopupWhichNoHidesASecondLaterAndYesQuits) {
    Menu m;
    m.buttons->exit();
    EXPECT_EQ(m.interstitials(), std::vector<int>{1});
    EXPECT_TRUE(m.popup->activeSelf());

    m.buttons->exitno();
    // The two advances bracket the hiding: still shown at 0.95 s, gone by 1.05 s.
    m.w.advance(0.95);
    EXPECT_TRUE(m.popup->activeSelf());
    m.w.advance(0.1);
    EXPECT_FALSE(m.popup->activeSelf());
    // Checked before "yes" is pressed, so that the quit request below can only come from
    // exityes().
    EXPECT_FALSE(m.w.app().quitRequested());

    m.buttons->exityes();
    EXPECT_TRUE(m.w.app().quitRequested());
}

TEST(Menu, RateOpensTheStorePage) {
    Menu m;
    m.buttons->rateus();
    // A cast to a reference throws if the opener is of another type, which fails the test rather
    // than reading a null.
    auto& urls = dynamic_cast<engine::RecordingUrlOpener&>(m.w.app().urlOpener());
    EXPECT_EQ(urls.opened(), std::vector<std::string>{"https://play.google.com/store/apps/"
                                                      "details?id=net.tallowmere.outrider"});
}

TEST(Menu, TheSceneButtonsFadeToEachOthersScene) {
    struct Case {
        const char* press;
        const char* scene;
    };
    for (const Case c :
         {Case{"OpenScene2Button", "Scene 2"}, Case{"OpenScene1Button", "Scene 1"}}) {
        TestWorld w;
        for (const char* name : {"Scene 1", "Scene 2"})
            w.engine().scenes().registerScene(name, [](engine::Engine& e) { e.createObject("x"); });
        engine::GameObject& o = w.make("Buttons");
        // Both components share one object and the message names only a method, so each press must
        // find its own handler among them.
        o.addComponent<outrider::MainCamScene1>();
        o.addComponent<outrider::MainCamScene2>();
        w.step();
        w.engine().sendMessage(o, c.press);
        // The change is due at 0.5 s: not yet at 0.4 s, done by 0.6 s.
        w.advance(0.4);
        EXPECT_NE(w.engine().scenes().activeSceneName(), c.scene) << c.press;
        w.advance(0.2);  // the scene changes half way through the one-second fade
        EXPECT_EQ(w.engine().scenes().activeSceneName(), c.scene) << c.press;
    }
}

}  // namespace
