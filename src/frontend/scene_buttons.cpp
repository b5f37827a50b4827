/*
 * Two mirrored button handlers each hand a fixed scene name to the screen fader, which carries out
 * the change. A name is held in one constant, used by both the load and the component's content
 * rule, so the name checked is the name loaded.
 */
#include "frontend/scene_buttons.h"

#include "game_common/content_rules.h"
#include "platform/core/engine.h"
#include "platform/packages/fader/scene_fader.h"

namespace outrider {

namespace {
// Renaming either scene in the content means changing its constant here too.
constexpr const char* kScene1 = "Scene 1";
constexpr const char* kScene2 = "Scene 2";
}  // namespace

void MainCamScene1::describe(engine::TypeInfo<MainCamScene1>& t) {
    t.name("MainCamScene1")
        .method("OpenScene2Button", &MainCamScene1::OpenScene2Button)
        .rule([](const MainCamScene1&, engine::RuleReport& report) {
            rules::sceneLoadedByName(kScene2, "MainCamScene1", report);
        });
}

void MainCamScene1::OpenScene2Button() {
    engine::fadeAndLoadScene(engine(), kScene2);
}

void MainCamScene2::describe(engine::TypeInfo<MainCamScene2>& t) {
    t.name("MainCamScene2")
        .method("OpenScene1Button", &MainCamScene2::OpenScene1Button)
        .rule([](const MainCamScene2&, engine::RuleReport& report) {
            rules::sceneLoadedByName(kScene1, "MainCamScene2", report);
        });
}

void MainCamScene2::OpenScene1Button() {
    engine::fadeAndLoadScene(engine(), kScene1);
}

}  // namespace outrider
