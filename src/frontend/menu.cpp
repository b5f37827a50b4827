/*
 * Turns the menu's button presses into a scene load and calls on engine services. Each handler
 * looks its service up at the moment of the press, so on an engine without adverts or an app that
 * step is skipped and the rest still runs. The handlers are registered by name, and the content
 * rule checks beforehand what they rely on.
 */
#include "frontend/menu.h"

#include "game_common/content_rules.h"
#include "game_common/game_settings.h"
#include "game_common/scene_names.h"
#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/packages/ads/adverts.h"

namespace outrider {

namespace {

void showInterstitial(engine::Engine& e, int placement) {
    if (auto* ads = e.findService<engine::Adverts>()) ads->showInterstitial(placement);
}

void checkMenu(const menu& self, engine::RuleReport& report) {
    // The result is ignored on purpose of reporting both problems: a missing popup does not stop
    // the scene check.
    rules::assigned(self.exitpopup, "exitpopup", report);
    rules::sceneLoadedByName(kSelectionScene, "menu", report);
}

}  // namespace

void menu::describe(engine::TypeInfo<menu>& t) {
    t.name("menu")
        .field("exitpopup", &menu::exitpopup)
        .method("play", &menu::play)
        .method("rateus", &menu::rateus)
        .method("exit", &menu::exit)
        .method("exityes", &menu::exityes)
        .method("exitno", &menu::exitno)
        .rule(checkMenu);
}

void menu::start() {
    engine().time().setTimeScale(1.0);
}

void menu::play() {
    // The advert does not hold the menu up: the selection screen is asked for in this frame.
    showInterstitial(engine(), kMenuPlayInterstitial);
    engine().scenes().loadScene(kSelectionScene);
}

void menu::rateus() {
    if (auto* app = engine().findService<engine::App>()) app->openURL(storePageUrl(engine()));
}

void menu::exit() {
    showInterstitial(engine(), kMenuExitInterstitial);
    if (exitpopup) exitpopup->setActive(true);
}

void menu::exityes() {
    if (auto* app = engine().findService<engine::App>()) app->quit();
}

void menu::exitno() {
    startRoutine(closeexit());
}

engine::Routine menu::closeexit() {
    // The popup reference is tested after this wait, because the object may be gone a second
    // later.
    co_await engine::wait(1.0);
    if (exitpopup) exitpopup->setActive(false);
}

}  // namespace outrider
