#include "checkpoints/transponder.h"

#include "checkpoints/checkpoint_chain.h"
#include "mission/hud_popup_manager.h"
#include "mission/level_manager.h"
#include "platform/core/engine.h"
#include "platform/packages/fader/screen_fader.h"

namespace outrider {

namespace {

void checkTransponder(const Transponder& self, engine::RuleReport& report) {
    const std::string who = "Transponder on '" + self.gameObject().name() + "'";
    if (!self.TargetLocation)
        report.problem("TargetLocation", who +
                                             " has no TargetLocation, so the player would "
                                             "not be moved; assign the landing transform");
    if (!self.transform().parent())
        report.problem("", who +
                               " is not inside a chain container; put the teleporters of one "
                               "route under one object, in the order they are used");
}

// The screen fader of the HUD, which sits on the object tagged "GameManager"; null when that
// object, its HUD or the HUD's fader is missing.
engine::ScreenFader* hudFader(engine::Engine& e) {
    HUD_PopupManager* hud = HUD_PopupManager::find(e);
    return hud ? hud->fader.get() : nullptr;
}

}  // namespace

void Transponder::describe(engine::TypeInfo<Transponder>& t) {
    t.name("Transponder")
        .field("TargetLocation", &Transponder::TargetLocation)
        .field("LM", &Transponder::LM)
        .field("OldEnv", &Transponder::OldEnv)
        .field("NewEnv", &Transponder::NewEnv)
        .method("ActivateNext", &Transponder::ActivateNext)
        .rule(checkTransponder);
}

void Transponder::start() {
    engine::GameObject* gm = engine().findWithTag("GameManager");
    LM = gm ? gm->getComponent<LevelManager>() : nullptr;
}

void Transponder::onTriggerEnter(engine::Collider& other) {
    if (jumping_ || !other.gameObject().compareTag("Player")) return;
    startRoutine(Transpond(other));
}

engine::Routine Transponder::Transpond(engine::Ref<engine::Collider> other) {
    jumping_ = true;
    engine::Ref<engine::ScreenFader> fader = hudFader(engine());
    if (fader) fader->fadeIn(1.f);
    co_await engine::wait(0.5f);

    if (other && TargetLocation) {
        engine::Transform& moved = other->transform();
        moved.setPosition(TargetLocation->position());
        moved.setRotation(TargetLocation->rotation());
    }
    // Swap only when exactly one of the two is shown; otherwise the scene is left as it is.
    if (NewEnv && OldEnv) {
        if (!NewEnv->activeSelf() && OldEnv->activeSelf()) {
            NewEnv->setActive(true);
            OldEnv->setActive(false);
        } else if (NewEnv->activeSelf() && !OldEnv->activeSelf()) {
            NewEnv->setActive(false);
            OldEnv->setActive(true);
        }
    }
    co_await engine::wait(0.5f);

    ActivateNext();
    // The fade-in ends now, so the fader begins clearing at once; the request outlives this
    // teleporter, which goes at the end of the frame.
    if (fader) fader->fadeOut(1.f);
    jumping_ = false;
}

void Transponder::ActivateNext() {
    advanceChain(gameObject());
}

}  // namespace outrider
