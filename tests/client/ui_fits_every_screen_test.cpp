// Every canvas of every shipped scene, and what the game draws on the immediate-mode GUI pass
// in the states where it draws, laid out on phones and tablets of each shape (16:9, 20:9, 4:3
// at 720p, 1080p and 1440p): no two controls that can show together overlap (the checker's
// rule), no label or plate a player reads lies on a control he can see, everything stays in
// the screen's safe area (a full-screen backdrop or tint aside), and every text fits its box
// at its size, measured with the game's font as the client draws it, at a size a player can
// read. A failure names the scene or state, the screen, and the widgets or GUI commands.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/control_overlap.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui_types.h"
#include "script.h"
#include "script_runner.h"
#include "support/content_runtime.h"
#include "support/screen_fit.h"

namespace {

using clienttest::inside;
using clienttest::kScreens;
using clienttest::pathOf;
using clienttest::Screen;
using clienttest::show;
using engine::GameObject;
using engine::Rect;

// The checker's overlap warnings, gathered.
class Collect final : public engine::RuleReport {
public:
    explicit Collect(const std::vector<GameObject*>& roots) : roots_(roots) {}
    void problem(std::string_view, std::string message) override { lines.push_back(message); }
    void warning(std::string_view, std::string message) override { lines.push_back(message); }
    const std::vector<GameObject*>* sceneRoots() const override { return &roots_; }
    std::vector<std::string> lines;

private:
    const std::vector<GameObject*>& roots_;
};

std::string where(const Screen& screen) {
    std::ostringstream s;
    s << screen.name << " (" << screen.width << " x " << screen.height << ")";
    return s.str();
}

class UiFitsEveryScreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(font.loaded()); }

    // What is wrong with the widgets of one scene on one screen.
    std::vector<std::string> faults(engine::Engine& e, const Screen& screen) {
        std::vector<std::string> out;
        engine::setUiScreenSize(e, screen.width, screen.height);
        const engine::UiScreen ui = engine::uiScreenOf(e);
        std::vector<GameObject*> roots = e.sceneRoots();
        Collect overlaps(roots);
        for (GameObject* root : roots)
            for (const engine::Canvas* canvas : root->getComponentsInChildren<engine::Canvas>(true))
                engine::checkControlOverlaps(*canvas, overlaps);
        for (const std::string& line : overlaps.lines) out.push_back("overlap: " + line);

        for (GameObject* root : roots)
            for (const engine::Graphic* g : root->getComponentsInChildren<engine::Graphic>(true)) {
                const GameObject& o = g->gameObject();
                if (!o.getComponentInParent<engine::Canvas>()) continue;
                const Rect r = engine::screenRectOf(o);
                // A backdrop or a dimmer covers the screen on purpose.
                const bool backdrop = inside(ui.safeArea, r);
                if (!backdrop && !inside(r, ui.safeArea))
                    out.push_back("outside the safe area " + show(ui.safeArea) + ": " + pathOf(o) +
                                  " " + show(r));
                const auto* text = dynamic_cast<const engine::Text*>(g);
                if (!text || text->text.empty()) continue;
                const float size = static_cast<float>(text->fontSize) * engine::canvasScaleOf(o);
                const client::ui::TextLayout& layout =
                    font.layout(size, text->text, r, text->alignment, r.width);
                if (layout.size.x > r.width + 0.5f || layout.size.y > r.height + 0.5f) {
                    std::ostringstream s;
                    s << "text does not fit: " << pathOf(o) << " '" << text->text << "' at " << size
                      << " px needs " << layout.size.x << " x " << layout.size.y << " in "
                      << show(r);
                    out.push_back(s.str());
                }
            }
        return out;
    }

    clienttest::GameFont font;
};

TEST_F(UiFitsEveryScreen, EveryCanvasOfEverySceneFitsPhonesAndTablets) {
    clienttest::ContentRuntime made = clienttest::contentRuntime();
    const auto scenes = made.index->all(engine::content::ContentIndex::Kind::Scene);
    ASSERT_FALSE(scenes.empty());
    for (const auto* scene : scenes) {
        engine::Engine& e = *made.rt.engine;
        e.scenes().loadScene(scene->name);
        e.runFrame(1.0 / 60.0);
        e.runFrame(1.0 / 60.0);
        // Canvas units are reference pixels: 28 of them is the smallest text at 1080p.
        for (GameObject* root : e.sceneRoots())
            for (const engine::Text* text : root->getComponentsInChildren<engine::Text>(true))
                if (!text->text.empty() &&
                    static_cast<float>(text->fontSize) < clienttest::kSmallestReadText)
                    ADD_FAILURE() << scene->name
                                  << ": text too small to read: " << pathOf(text->gameObject())
                                  << " '" << text->text << "' at " << text->fontSize
                                  << " canvas units";
        for (const Screen& screen : kScreens)
            for (const std::string& fault : faults(e, screen))
                ADD_FAILURE() << scene->name << " at " << where(screen) << ": " << fault;
    }
}

// A state of the gameplay scene where behaviours draw on the GUI pass: a shipped level script
// played up to one of its screenshots (the scripts are kept winning their levels, so the
// states stay reachable), then, for a state no script stops at, some seconds more with the
// player standing still; and a text that shows there, so a state that is no longer reached
// fails instead of passing with nothing drawn.
struct GuiState {
    const char* name;
    const char* script;      // under content/scripts
    const char* screenshot;  // the script's screenshot at or before that state
    double thenSeconds;      // played on from the screenshot, nobody touching anything
    const char* shows;       // a GUI label that contains this text is drawn there
};
const GuiState kGuiStates[] = {
    {"level running, status box and clock", "level-1.txt", "03-actionbutton", 0, "Health"},
    {"facing someone to talk to, the prompt over Talk", "level-3.txt", "03-talk", 0, "Check"},
    {"beside the car", "level-6.txt", "03-sitincar", 0, "Get in"},
    {"out of the car, a new objective's time", "level-6.txt", "04-getoutofcar", 0, "New time"},
    {"the clock run out beside the car", "level-6.txt", "03-sitincar", 26.5, "Time's up"},
    {"a fight", "level-8.txt", "02b-fight", 0, "Health"},
};

bool drawsLabelWith(const engine::Engine& e, std::string_view text) {
    const auto* pass = e.findService<engine::GuiPass>();
    if (!pass) return false;
    for (const engine::GuiCommand& c : pass->gui().commands())
        if (c.kind == engine::GuiCommandKind::Label && c.text.find(text) != std::string::npos)
            return true;
    return false;
}

class GuiFitsEveryScreen : public testing::TestWithParam<GuiState> {};

constexpr double kFrame = 1.0 / 60.0;

TEST_P(GuiFitsEveryScreen, WhatTheGameDrawsFitsPhonesAndTablets) {
    const GuiState& state = GetParam();
    clienttest::GameFont font;
    ASSERT_TRUE(font.loaded());
    clienttest::ContentRuntime made = clienttest::contentRuntime();
    engine::Engine& e = *made.rt.engine;
    const outrider::Script script = outrider::readScript(
        std::filesystem::path(OUTRIDER_REPOSITORY_CONTENT) / "scripts" / state.script);

    // At the screenshot, each screen in turn: a frame laid out at its size (what follows the
    // widgets, such as the minimap's view, follows them there), then the GUI pass judged.
    bool reached = false;
    outrider::GameSession::Hooks hooks;
    hooks.afterFrame = [&reached] { return !reached; };
    hooks.screenshot = [&](std::string_view name) {
        if (reached || name != state.screenshot) return;
        reached = true;
        for (std::uint64_t i = outrider::framesFor(state.thenSeconds, kFrame); i > 0; --i)
            e.runFrame(kFrame);
        for (const Screen& screen : kScreens) {
            engine::setUiScreenSize(e, screen.width, screen.height);
            e.runFrame(kFrame);
            EXPECT_TRUE(drawsLabelWith(e, state.shows))
                << state.name << " at " << where(screen) << ": nothing shows '" << state.shows
                << "'";
            for (const std::string& fault : clienttest::guiFaults(e, font))
                ADD_FAILURE() << state.name << " (" << state.script << " at " << state.screenshot
                              << ") at " << where(screen) << ": " << fault;
        }
    };
    outrider::GameSession session(made.rt, kFrame, std::move(hooks));
    outrider::ScriptRunner runner(session);
    runner.run(script);
    EXPECT_TRUE(reached) << state.script << " never reached its screenshot " << state.screenshot;
    EXPECT_EQ(runner.failures(), 0) << "commands of " << state.script << " failed";
}

// "level_3_03_talk": the script and its screenshot.
std::string stateName(const testing::TestParamInfo<GuiState>& state) {
    std::string name = state.param.script;
    name = name.substr(0, name.find('.')) + "_" + state.param.screenshot;
    if (state.param.thenSeconds > 0) name += "_later";
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(GameStates, GuiFitsEveryScreen, testing::ValuesIn(kGuiStates), stateName);

}  // namespace
