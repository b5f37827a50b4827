// The screen fader: its timeline (clock, queue, start cover), what it draws, and how a
// scene finds or makes one.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/packages/fader/screen_fader.h"
#include "platform/ui/gui.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::GuiCommandKind;
using engine::GuiPass;
using engine::LogLevel;
using engine::Rect;
using engine::ScreenFader;

constexpr double kFrame = 1.0 / 60.0;

void frames(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.runFrame(kFrame);
}

ScreenFader& makeFader(Engine& e, bool startCovered = false) {
    GameObject& o = e.createObject("Fader");
    o.setActive(false);  // so the fields are set before it wakes, as a scene file does
    auto& f = o.addComponent<ScreenFader>();
    f.startCovered = startCovered;
    o.setActive(true);
    return f;
}

// Fades count real seconds unless told otherwise; a paused game (time scale 0.001) still
// sees them run.
TEST(ScreenFader, FadesFollowTheChosenClock) {
    struct Case {
        bool unscaled;
        float timeScale;
        float halfway, atOneSecond;  // cover of a 1 s fade-in after 0.5 and 1 real seconds
    };
    for (const Case c :
         {Case{true, 1.f, 0.5f, 1.f}, Case{true, 0.001f, 0.5f, 1.f}, Case{true, 0.f, 0.5f, 1.f},
          Case{false, 1.f, 0.5f, 1.f}, Case{false, 0.001f, 0.0005f, 0.001f}}) {
        SCOPED_TRACE(std::string(c.unscaled ? "unscaled" : "scaled") + ", time scale " +
                     std::to_string(c.timeScale));
        Engine e;
        ScreenFader& f = makeFader(e);
        f.useUnscaledTime = c.unscaled;
        e.time().setTimeScale(c.timeScale);
        frames(e, 1);  // the scale applies from this frame
        f.fadeIn(1.f);
        EXPECT_FLOAT_EQ(f.cover(), 0.f);
        frames(e, 30);
        EXPECT_NEAR(f.cover(), c.halfway, 1e-5);
        frames(e, 30);
        EXPECT_NEAR(f.cover(), c.atOneSecond, 1e-5);
        EXPECT_EQ(f.busy(), c.atOneSecond < 1.f);
    }
}

// fadeIn then fadeOut, asked for in the same breath, run one after the other; a request made
// while others run waits for all of them; one made when the fader is idle begins at once.
TEST(ScreenFader, RequestsRunInTheOrderTheyWereMade) {
    Engine e;
    ScreenFader& f = makeFader(e);
    f.fadeIn(1.f);
    f.fadeOut(1.f);
    struct Sample {
        int frame;  // frames since the requests, at 60 per second
        float cover;
    };
    auto expectAt = [&](std::initializer_list<Sample> samples, int& at) {
        for (const Sample s : samples) {
            frames(e, s.frame - at);
            at = s.frame;
            EXPECT_NEAR(f.cover(), s.cover, 1e-5) << "at frame " << s.frame;
        }
    };
    int at = 0;
    expectAt({{15, 0.25f}, {30, 0.5f}}, at);
    f.fadeIn(0.5f);  // queued behind the fade-out, which has not begun yet
    expectAt({{60, 1.f}, {75, 0.75f}, {90, 0.5f}, {120, 0.f}, {135, 0.5f}, {150, 1.f}}, at);
    EXPECT_FALSE(f.busy());

    expectAt({{180, 1.f}}, at);
    f.fadeOut(2.f);  // idle: begins now
    expectAt({{240, 0.5f}}, at);
    EXPECT_TRUE(f.busy());

    // A request whose cover is already there holds it for its whole duration.
    f.setCover(1.f);
    f.fadeIn(1.f);
    f.fadeOut(0.f);
    expectAt({{270, 1.f}, {299, 1.f}, {300, 0.f}}, at);
}

TEST(ScreenFader, StartCoverCancelAndJumps) {
    Engine e;
    ScreenFader& covered = makeFader(e, true);
    ScreenFader& clear = makeFader(e, false);
    EXPECT_FLOAT_EQ(covered.cover(), 1.f);
    EXPECT_FLOAT_EQ(clear.cover(), 0.f);
    EXPECT_FALSE(covered.busy());

    covered.fadeOut(1.f);
    frames(e, 15);
    covered.fadeIn(1.f);
    covered.cancel();  // stays at the quarter-way point and goes no further
    frames(e, 30);
    EXPECT_NEAR(covered.cover(), 0.75f, 1e-5);
    EXPECT_FALSE(covered.busy());

    clear.fadeIn(0.f);  // no duration: a jump
    EXPECT_FLOAT_EQ(clear.cover(), 1.f);
    clear.fadeOut(-3.f);
    EXPECT_FLOAT_EQ(clear.cover(), 0.f);
    clear.setCover(7.f);
    EXPECT_FLOAT_EQ(clear.cover(), 1.f);
}

class ScreenFaderDrawing : public ::testing::Test {
protected:
    ScreenFaderDrawing() : pass(e.addService<GuiPass>()) { pass.gui().setScreenSize(800, 600); }
    Engine e;
    GuiPass& pass;
};

TEST_F(ScreenFaderDrawing, OneFullScreenRectangleWithTheCoverAsAlpha) {
    ScreenFader& f = makeFader(e, true);
    f.color = {0.2f, 0.4f, 0.6f, 1.f};
    frames(e, 1);
    ASSERT_EQ(pass.gui().commands().size(), 1u);
    const auto& cmd = pass.gui().commands()[0];
    EXPECT_EQ(cmd.kind, GuiCommandKind::FilledRect);
    EXPECT_EQ(cmd.rect, (Rect{0.f, 0.f, 800.f, 600.f}));
    EXPECT_EQ(cmd.color, glm::vec4(0.2f, 0.4f, 0.6f, 1.f));

    f.fadeOut(1.f);
    frames(e, 15);
    ASSERT_EQ(pass.gui().commands().size(), 1u);
    EXPECT_NEAR(pass.gui().commands()[0].color.a, 0.75f, 1e-5);
    f.color.a = 0.5f;  // a see-through colour stays see-through
    frames(e, 15);
    EXPECT_NEAR(pass.gui().commands()[0].color.a, 0.25f, 1e-5);

    frames(e, 30);  // clear: nothing to draw
    EXPECT_TRUE(pass.gui().commands().empty());

    f.setCover(1.f);
    f.setEnabled(false);  // a disabled fader draws nothing
    frames(e, 1);
    EXPECT_TRUE(pass.gui().commands().empty());
}

// The scene's fader, else a copy of the template, else one made in code: never nothing.
TEST(ScreenFaderLookup, PresentThenTemplateThenDefault) {
    enum class Setup { FaderInScene, TemplateWithFader, TemplateWithout, NoTemplate };
    struct Case {
        const char* name;
        Setup setup;
        const char* expectedObject;
        const char* warning;  // empty: none
    };
    const Case cases[] = {
        {"fader in the scene", Setup::FaderInScene, "HUDFader", ""},
        {"template with a fader", Setup::TemplateWithFader, "SquaresFader(Clone)", ""},
        {"template without one", Setup::TemplateWithout, "ScreenFader",
         "fader: the template 'SquaresFader' has no ScreenFader; made a default screen fader"},
        {"no template", Setup::NoTemplate, "ScreenFader",
         "fader: no screen fader in the scene and no template; made a default screen fader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        // A template kept in the scene, inactive, as templates are; its fader lives on a child.
        GameObject& templ = e.createObject("SquaresFader");
        templ.setActive(false);
        GameObject& child = e.createObject("Squares", &templ.transform());
        if (c.setup != Setup::TemplateWithout) {
            auto& tf = child.addComponent<ScreenFader>();
            tf.color = {1.f, 0.f, 0.f, 1.f};
            tf.startCovered = false;
        }
        if (c.setup == Setup::FaderInScene) e.createObject("HUDFader").addComponent<ScreenFader>();

        const GameObject* given = c.setup == Setup::NoTemplate ? nullptr : &templ;
        ScreenFader& f = ScreenFader::findOrSpawn(e, given);
        EXPECT_EQ(f.transform().root().gameObject().name(), c.expectedObject);
        EXPECT_TRUE(f.isActiveAndEnabled());
        if (c.setup == Setup::TemplateWithFader) {
            EXPECT_EQ(f.color,
                      glm::vec4(1.f, 0.f, 0.f, 1.f));  // the copy keeps the template's look
            EXPECT_FLOAT_EQ(f.cover(), 0.f);
        }
        if (*c.warning) {
            ASSERT_EQ(e.log().lines().size(), 1u);
            EXPECT_EQ(e.log().lines()[0].level, LogLevel::Warning);
            EXPECT_EQ(e.log().lines()[0].text, c.warning);
        } else {
            EXPECT_TRUE(e.log().lines().empty());
        }
        // Asked again, the scene has one now.
        EXPECT_EQ(&ScreenFader::findOrSpawn(e, given), &f);
    }
}

}  // namespace
