/*
 * Drives the background load of the gameplay scene from a coroutine that moves the bar once a
 * frame. Both start and LoadButton launch the same routine, and the shared load_ decides whether a
 * launch goes ahead.
 */
#include "frontend/loading_bar_script.h"

#include <string>

#include "game_common/content_rules.h"
#include "game_common/scene_names.h"
#include "platform/core/engine.h"
#include "platform/core/number_text.h"
#include "platform/ui/graphic.h"

namespace outrider {

namespace {

void checkLoadingBar(const LoadingBarScript& self, engine::RuleReport& report) {
    rules::assigned(self.loadingbar, "loadingbar", report);
    rules::sceneLoadedByName(kGameplayScene, "LoadingBarScript", report);
}

}  // namespace

void LoadingBarScript::describe(engine::TypeInfo<LoadingBarScript>& t) {
    t.name("LoadingBarScript")
        .field("m_Text", &LoadingBarScript::m_Text)
        .field("loadingbar", &LoadingBarScript::loadingbar)
        .method("LoadButton", &LoadingBarScript::LoadButton)
        .rule(checkLoadingBar);
}

void LoadingBarScript::start() {
    startRoutine(LoadScene());
}

void LoadingBarScript::LoadButton() {
    startRoutine(LoadScene());
}

engine::Routine LoadingBarScript::LoadScene() {
    co_await engine::nextFrame();
    // A fresh load_ is not valid, so the first launch passes; a finished load does not block a new
    // one either.
    if (load_.valid() && !load_.isDone()) co_return;  // one load at a time
    load_ = engine().scenes().loadSceneAsync(kGameplayScene);
    load_.setAllowSceneActivation(true);
    engine().log().info("Pro :" + engine::shortNumber(load_.progress()));
    while (!load_.isDone()) {
        // The bar is optional here: without it the loop still waits for the load to finish.
        if (loadingbar) loadingbar->setFillAmount(load_.progress());
        co_await engine::nextFrame();
    }
}

}  // namespace outrider
