// The timed actions of checkpoints: ObjectiveCompletion (ObjectiveTask), startdialogue
// (Dialogue), playcutscene (Cutscene), onanimplay (animation) and fadergo (fader). Each is a
// routine of its checkpoint: the first step runs inside the press or contact that started it,
// later steps after their waits (scaled game seconds), and everything still pending ends when
// the checkpoint is removed, except the fade-out, which is the HUD fader's own request.
#include <string>

#include "checkpoints/check_point_system.h"
#include "checkpoints/cutscene_cameras.h"
#include "mission/hud_popup_manager.h"
#include "mission/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/collider.h"
#include "platform/core/engine.h"
#include "platform/packages/fader/screen_fader.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"

namespace outrider {

namespace {

// The wait before a step when its option is set: PickORPlace pauses after placing and after
// turning the player.
constexpr double kPlacingPause = 0.35;
// The fixed cross-fade of the animation steps, and the fader's fade length.
constexpr float kCrossFade = 0.1f;
constexpr float kFadeSeconds = 1.f;

}  // namespace

engine::Routine CheckPointSystem::ObjectiveCompletion() {
    // The marker that PerformAction has just removed still counts: removal waits for the end
    // of the frame.
    engine().log().info(std::to_string(transform().childCount()));
    const bool byPlayer = otherTrigger && otherTrigger->gameObject().compareTag("Player");

    switch (objectiveTaskType) {
        case ObjectiveTaskType::None:
            co_await engine::wait(ObjectiveCompletionDelay);
            TaskOK();
            break;

        case ObjectiveTaskType::PickORPlace: {
            if (!byPlayer) {
                giveControlsBack();  // nothing to do: the offer is over
                break;
            }
            engine().log().info(otherTrigger->gameObject().name());
            // The report runs on its own clock from here, beside the steps below; when it removes
            // the checkpoint, the steps not yet run never run.
            invoke("TaskOK", ObjectiveCompletionDelay);
            if (PostionToCheckpoint) {
                if (engine::Transform* t = triggering()) t->setPosition(transform().position());
                co_await engine::wait(kPlacingPause);
            }
            if (RotationToCheckpoint) {
                if (engine::Transform* t = triggering()) {
                    t->setRotation(transform().rotation());
                    engine().log().info("rotated" + rotationText(t->rotation()) + "   " +
                                        rotationText(transform().rotation()));
                }
                co_await engine::wait(kPlacingPause);
            }
            if (engine::Animator* a = PlayerAnimator.get())
                a->play(ActionAnimationName, 0);
            else
                engine().log().info("No player Animator");
            co_await engine::wait(ActionDelay);
            if (engine::GameObject* after = AfterActionObject.get()) after->setActive(true);
            if (ActionParticle) spawnActionEffect();
            if (engine::GameObject* before = BeforeActionObject.get()) before->setActive(false);
            break;
        }

        case ObjectiveTaskType::OnlyAnimation: {
            if (!byPlayer) {
                giveControlsBack();
                break;
            }
            invoke("TaskOK", ObjectiveCompletionDelay);
            if (engine::Transform* t = triggering()) {
                if (PostionToCheckpoint) t->setPosition(transform().position());
                if (RotationToCheckpoint) t->setRotation(transform().rotation());
            }
            if (engine::Animator* a = PlayerAnimator.get()) {
                a->play(ActionAnimationName, 0);
                a->crossFadeInFixedTime(ActionAnimationName, kCrossFade, 0);
            } else {
                engine().log().info("No player Animator");
            }
            break;
        }

        case ObjectiveTaskType::CallAFunction:
            // A receiver is required: without one the engine writes its error line, and the
            // report still follows.
            if (LM) engine().sendMessage(LM->gameObject(), funcionname);
            co_await engine::wait(ObjectiveCompletionDelay);
            TaskOK();
            break;
    }
}

void CheckPointSystem::spawnActionEffect() {
    // A missing placed or picked object lends the checkpoint's own pose.
    const engine::GameObject* after = AfterActionObject.get();
    const engine::GameObject* before = BeforeActionObject.get();
    const glm::vec3 at = after ? after->transform().position() : transform().position();
    const glm::quat turn = before ? before->transform().rotation() : transform().rotation();
    engine::GameObject& effect = engine().instantiate(*ActionParticle, at, turn);
    effect.setActive(true);
    if (const auto* ps = ActionParticle->getComponentInChildren<engine::ParticleSystem>(true))
        engine().destroy(effect, ps->duration);
}

engine::Routine CheckPointSystem::startdialogue() {
    engine().log().info("ok hy");
    if (HUD_PopupManager* h = hud()) h->onhideControl();
    if (engine::GameObject* d = dialogueinput.get()) d->setActive(true);
    if (LM) LM->UseTimer = false;
    co_await engine::wait(time);

    if (engine::GameObject* d = dialogueinput.get()) engine().destroy(*d);
    engine().log().info("ok hy");
    // The countdown runs again only in a level that runs against the clock: an untimed
    // level's objectives have no time, and a running countdown would fail it at once.
    if (!usetimer && LM && LM->isTimeTrial) LM->UseTimer = true;
    ActivateNextCheckPoint();
    controlsTaken_ = false;
    if (HUD_PopupManager* h = hud()) h->onshowcontrol();
}

engine::Routine CheckPointSystem::playcutscene() {
    if (activateearly) {
        if (hasSuccessor())
            leaveChainEarly();
        else
            ActivateNextCheckPoint();  // the last checkpoint: nothing to hand over
    }
    if (auto* rig = gameObject().getComponentInChildren<LevelStartCutscene>()) {
        if (auto* camera = rig->getComponent<engine::Camera>()) camera->setEnabled(true);
        rig->setEnabled(true);
    } else {
        engine().log().info("cutscene checkpoint '" + name() +
                            "' has no LevelStartCutscene to play");
    }
    co_await engine::wait(waittime);
    if (!activateearly) ActivateNextCheckPoint();
    giveControlsBack();
}

engine::Routine CheckPointSystem::onanimplay() {
    co_await engine::wait(timebeforeanim);
    if (engine::Animator* a = PlayerAnimator.get())
        a->crossFadeInFixedTime(animationname, kCrossFade, 1);
    else
        engine().log().info("No player Animator");
    co_await engine::wait(timeafteranim);
    ActivateNextCheckPoint();
    controlsTaken_ = false;
    if (HUD_PopupManager* h = hud()) h->onshowcontrol();
}

engine::Routine CheckPointSystem::fadergo() {
    if (engine::ScreenFader* f = screenFader()) f->fadeIn(kFadeSeconds);
    // Queued right behind the fade-in, the fade-out begins the moment the screen is fully
    // covered, and it belongs to the fader: it runs whether or not this checkpoint is still
    // there by then.
    faderOut();
    if (ACTIVATEBEFORE) {
        ActivateNextCheckPoint();
        giveControlsBack();
        co_return;
    }
    co_await engine::wait(kFadeSeconds);
    ActivateNextCheckPoint();
    giveControlsBack();
}

}  // namespace outrider
