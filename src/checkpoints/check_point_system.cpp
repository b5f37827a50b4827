/*
 * Takes a checkpoint from a contact to the hand-over to its successor. A contact callback filters
 * the collider by tag, keeps it in otherTrigger and calls Triggered, which acts at once or arms
 * the shared HUD button. PerformAction then places the triggering object, removes the marker and
 * picks the action; the timed kinds go on as routines. The HUD is reached through LM, so lookUp
 * must find a level before a message or button can appear. controlsTaken_ remembers hidden
 * controls from arming to the end of the action.
 */
#include "checkpoints/check_point_system.h"

#include <string>

#include "checkpoints/checkpoint_chain.h"
#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "mission/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/collider.h"
#include "platform/core/engine.h"
#include "platform/core/number_text.h"
#include "platform/packages/fader/screen_fader.h"
#include "platform/ui/minimap_marker.h"
#include "platform/ui/selectable.h"

namespace outrider {

std::string rotationText(const glm::quat& q) {
    return engine::shortNumbers(q);
}

void SetActiveObjects::describe(engine::TypeInfo<SetActiveObjects>& t) {
    t.name("SetActiveObjects")
        .field("gameObject", &SetActiveObjects::gameObject)
        .field("state", &SetActiveObjects::state);
}

// Method names are text keys: ObjectiveCompletion schedules its report with invoke("TaskOK", ...),
// so a rename must reach both places. LM, PlayerAnimator and the other runtime references are not
// listed; lookUp and the contacts fill them.
void CheckPointSystem::describe(engine::TypeInfo<CheckPointSystem>& t) {
    using C = CheckPointSystem;
    t.name("CheckPointSystem")
        .field("trigger", &C::trigger)
        .field("triggerType", &C::triggerType)
        .field("checkPointType", &C::checkPointType)
        .field("AutoAction", &C::AutoAction)
        .field("ObjectiveName", &C::ObjectiveName)
        .field("objectiveTaskType", &C::objectiveTaskType)
        .field("PostionToCheckpoint", &C::PostionToCheckpoint)
        .field("RotationToCheckpoint", &C::RotationToCheckpoint)
        .field("BeforeActionObject", &C::BeforeActionObject)
        .field("AfterActionObject", &C::AfterActionObject)
        .field("ActionDelay", &C::ActionDelay)
        .field("ActionParticle", &C::ActionParticle)
        .field("ActionAnimationName", &C::ActionAnimationName)
        .field("ObjectiveCompletionDelay", &C::ObjectiveCompletionDelay)
        .field("MapMarker", &C::MapMarker)
        .field("waittime", &C::waittime)
        .field("activateearly", &C::activateearly)
        .field("dialogueinput", &C::dialogueinput)
        .field("usetimer", &C::usetimer)
        .field("time", &C::time)
        .field("Objects", &C::Objects)
        .field("funcionname", &C::funcionname)
        .field("objects", &C::objects)
        .field("animationname", &C::animationname)
        .field("timebeforeanim", &C::timebeforeanim)
        .field("timeafteranim", &C::timeafteranim)
        .field("ACTIVATEBEFORE", &C::ACTIVATEBEFORE)
        .method("Triggered", &C::Triggered)
        .method("PerformAction", &C::PerformAction)
        .method("ActivateNextCheckPoint", &C::ActivateNextCheckPoint)
        .method("TaskOK", &C::TaskOK)
        .method("OnSetActiveObjects", &C::OnSetActiveObjects)
        .method("ChangeBoyDestination", &C::ChangeBoyDestination)
        .method("startdialogue", &C::startdialogue)
        .method("playcutscene", &C::playcutscene)
        .method("onanimplay", &C::onanimplay)
        .rule(rules::checkCheckPointSystem);
}

// ---- start-up and look-ups ----

void CheckPointSystem::start() {
    // Neither miss is final: a later contact repeats the look-up.
    if (!lookUp()) engine().log().info("checkpoint '" + name() + "' started with no running level");
    if (!playerFound_) engine().log().info("checkpoint '" + name() + "' started with no player");
    gameObject().setTag("CP");
}

// Fills only what is still missing, so it can run again on a contact. The level comes first
// because the button is read through hud(), which is null without LM.
bool CheckPointSystem::lookUp() {
    engine::Engine& e = engine();
    if (!LM) {
        LM = LevelManager::running(e);
    }
    if (!playerFound_) {
        if (engine::GameObject* player = e.findWithTag("Player")) {
            // Kept apart from PlayerAnimator: a player without an animator still counts as found.
            playerFound_ = true;
            PlayerAnimator = player->getComponentInChildren<engine::Animator>();
        }
    }
    if (!ActionTriggerButton) {
        if (HUD_PopupManager* h = hud()) ActionTriggerButton = h->ActionButton;
    }
    return static_cast<bool>(LM);
}

HUD_PopupManager* CheckPointSystem::hud() const {
    const LevelManager* level = LM.get();
    if (!level) return nullptr;
    if (HUD_PopupManager* h = level->hudPopupManager.get()) return h;
    const GameManager* gm = level->gameManager.get();
    return gm ? gm->hudPopupManager.get() : nullptr;
}

engine::ScreenFader* CheckPointSystem::screenFader() const {
    const LevelManager* level = LM.get();
    const GameManager* gm = level ? level->gameManager.get() : nullptr;
    // The reverse of hud()'s order: the game manager's HUD comes first, and the level's is the
    // fallback.
    HUD_PopupManager* h = gm && gm->hudPopupManager ? gm->hudPopupManager.get() : hud();
    return h ? h->fader.get() : nullptr;
}

engine::Transform* CheckPointSystem::triggering() const {
    engine::Collider* other = otherTrigger.get();
    return other ? &other->transform() : nullptr;
}

// ---- contacts ----

bool CheckPointSystem::contactPasses(engine::Collider& other) {
    // Looks up before the check, because the wrong-object message needs the HUD and so needs LM.
    if (!LM || !playerFound_) lookUp();
    if (!CheckTriggerType(other)) return false;
    if (LM) return true;
    engine().log().info("checkpoint '" + name() + "': no running level, contact ignored");
    return false;
}

// A match replaces otherTrigger, the object that is moved later; a mismatch leaves the earlier
// one. An object with neither player tag is refused without a message.
bool CheckPointSystem::CheckTriggerType(engine::Collider& other) {
    const engine::GameObject& o = other.gameObject();
    if (trigger == Trigger::Player && o.compareTag("Player")) {
        otherTrigger = other;
        return true;
    }
    if (trigger == Trigger::Vehicle && o.compareTag("PlayerVehicle")) {
        otherTrigger = other;
        return true;
    }
    HUD_PopupManager* h = hud();
    if (trigger == Trigger::Player && o.compareTag("PlayerVehicle")) {
        if (h) h->ShowMessage("you need to be out of your vehicle", 2.f);
        return false;
    }
    if (trigger == Trigger::Vehicle && o.compareTag("Player")) {
        if (h) h->ShowMessage("you need to be in the vehicle", 2.f);
        return false;
    }
    return false;
}

void CheckPointSystem::onTriggerEnter(engine::Collider& other) {
    if (leftChain_) return;
    engine().log().info("In Trigger Enter" + other.gameObject().name());
    // The type is tested first, so a Stay or Exit checkpoint shows no wrong-object message on
    // entry. A pass guarantees the otherTrigger used in the next log line.
    if (triggerType != TriggerType::Enter || !contactPasses(other)) return;
    engine().log().info("In Trigger Enter with right player" + otherTrigger->gameObject().name());
    Triggered();
}

void CheckPointSystem::onTriggerStay(engine::Collider& other) {
    if (leftChain_ || triggerType != TriggerType::Stay) return;
    // The check (and its message) comes on every step; the set-off once per visit. A visit
    // that finds no running level counts as set off.
    if (!LM || !playerFound_) lookUp();
    if (!CheckTriggerType(other) || stayVisitor_.get() == &other) return;
    // Recorded before the level test, so a missing level is logged once per visit and not on every
    // step.
    stayVisitor_ = other;
    if (!LM) {
        engine().log().info("checkpoint '" + name() + "': no running level, contact ignored");
        return;
    }
    Triggered();
}

void CheckPointSystem::onTriggerExit(engine::Collider& other) {
    if (leftChain_) return;
    switch (triggerType) {
        case TriggerType::Exit:
            if (contactPasses(other)) Triggered();
            break;
        case TriggerType::Enter:
            // Once the action has begun the handler is gone and armed() is false, so walking out
            // does not bring the controls back in the middle of a sequence.
            if (contactPasses(other) && armed()) disarm();
            break;
        case TriggerType::Stay:
            // Only the collider that set off the visit can end it; forgetting it lets the same
            // collider set the checkpoint off on its next visit.
            if (stayVisitor_.get() != &other) break;
            stayVisitor_.reset();
            if (armed()) disarm();
            break;
    }
}

// ---- the action button ----

bool CheckPointSystem::armed() const {
    // The button is shared, so its being visible is not enough: the listener test tells whether
    // the offer is this checkpoint's.
    const engine::Button* button = ActionTriggerButton.get();
    return button && button->gameObject().activeInHierarchy() && button->enabled() &&
           button->onClick.hasListener(*this, &CheckPointSystem::PerformAction);
}

void CheckPointSystem::disarm() {
    if (engine::Button* button = ActionTriggerButton.get()) {
        button->gameObject().setActive(false);
        // Left in place, this handler would also run on a press meant for another checkpoint.
        button->onClick.removeListener(*this, &CheckPointSystem::PerformAction);
    }
    controlsTaken_ = false;
    if (HUD_PopupManager* h = hud()) h->onshowcontrol();
}

void CheckPointSystem::giveControlsBack() {
    // With AutoAction nothing was taken, so the HUD is left alone; a repeated call also does
    // nothing.
    if (!controlsTaken_) return;
    controlsTaken_ = false;
    if (HUD_PopupManager* h = hud()) h->onshowcontrol();
}

void CheckPointSystem::Triggered() {
    if (AutoAction) {
        PerformAction();
        return;
    }
    engine::Button* button = ActionTriggerButton.get();
    if (!button)
        engine().log().warning("checkpoint '" + name() +
                               "' has no action button to arm; it waits for a press that "
                               "cannot come");
    if (button) button->gameObject().setActive(true);
    // The pause button stays while the offer is up: the player can always pause.
    if (HUD_PopupManager* h = hud()) {
        h->onhideFootControls();
        controlsTaken_ = true;
    }
    // A second matching collider can arm an Enter checkpoint again; the test keeps it to one
    // handler.
    if (button && !button->onClick.hasListener(*this, &CheckPointSystem::PerformAction))
        button->onClick.addListener(*this, &CheckPointSystem::PerformAction);
}

// ---- the action ----

void CheckPointSystem::PerformAction() {
    engine::Button* button = ActionTriggerButton.get();
    // The press is spent: only a new arming brings this checkpoint's handler back.
    if (button) button->onClick.removeListener(*this, &CheckPointSystem::PerformAction);
    // The handler sits on the HUD button, so a press can arrive while this checkpoint is inactive.
    if (!gameObject().activeInHierarchy()) {
        engine().log().info("checkpoint '" + name() + "' is not in play; its action does not run");
        return;
    }
    if (button) button->gameObject().setActive(false);
    // Placed here before the action; placeTriggering repeats it at the hand-over, as the object
    // may have moved during the waits.
    if (engine::Transform* t = triggering()) {
        if (PostionToCheckpoint) t->setPosition(transform().position());
        if (RotationToCheckpoint) t->setRotation(transform().rotation());
    }
    if (transform().childCount() > 0) engine().destroy(transform().child(0)->gameObject());

    // startRoutine runs a sequence up to its first wait before returning. Simple and SetActive
    // have no waits and finish inside this call.
    switch (checkPointType) {
        case CheckPoint::Simple:
            ActivateNextCheckPoint();
            giveControlsBack();
            break;
        case CheckPoint::ObjectiveTask:
            startRoutine(ObjectiveCompletion());
            break;
        case CheckPoint::Cutscene:
            startRoutine(playcutscene());
            break;
        case CheckPoint::Dialogue:
            startRoutine(startdialogue());
            break;
        case CheckPoint::SetActive:
            OnSetActiveObjects();
            break;
        case CheckPoint::animation:
            startRoutine(onanimplay());
            break;
        case CheckPoint::fader:
            startRoutine(fadergo());
            break;
    }
}

void CheckPointSystem::placeTriggering(bool logRotation) {
    engine::Transform* t = triggering();
    if (!t) return;
    if (PostionToCheckpoint) t->setPosition(transform().position());
    if (RotationToCheckpoint) {
        t->setRotation(transform().rotation());
        if (logRotation)
            engine().log().info("rotated" + rotationText(t->rotation()) + "   " +
                                rotationText(transform().rotation()));
    }
}

bool CheckPointSystem::hasSuccessor() const {
    const engine::Transform* parent = transform().parent();
    // The count includes this checkpoint: two children mean one successor, one child means the
    // chain ends here.
    return parent && parent->childCount() >= 2;
}

void CheckPointSystem::ActivateNextCheckPoint() {
    // Out of its chain, the checkpoint's parent is the level: its "successor" there would be
    // any sibling of the chain.
    if (leftChain_ || !hasSuccessor()) return;
    placeTriggering(true);
    advanceChain(gameObject());
}

void CheckPointSystem::leaveChainEarly() {
    // Call only when hasSuccessor() is true, as playcutscene does; otherwise the parent or
    // child(1) may not exist. This checkpoint is taken to be child 0.
    engine::Transform* container = transform().parent();
    placeTriggering(true);
    // Fetched before the move shifts the indexes: with children A, B, C, child(1) is B, but once A
    // has left it would be C.
    engine::GameObject& successor = container->child(1)->gameObject();
    transform().setParent(container->parent(), true);
    successor.setActive(true);
    // Drops the "CP" tag set in start(), so the direction arrow no longer takes this checkpoint
    // for a target.
    gameObject().setTag("Untagged");
    leftChain_ = true;
    if (engine::Button* button = ActionTriggerButton.get())
        button->onClick.removeListener(*this, &CheckPointSystem::PerformAction);
    // Removal waits because playcutscene still runs on this object and its camera is in this
    // hierarchy; a waittime of 12 keeps both for 12 seconds.
    engine().destroy(gameObject(), static_cast<float>(waittime));
}

void CheckPointSystem::TaskOK() {
    engine().log().info("in TaskOK");
    // Without a level the report is skipped, but the chain still moves. The controls are then
    // shown even if arming never took them, and the cleared flag keeps giveControlsBack from
    // showing them again.
    if (LM) LM->TaskCompleted(ObjectiveName);
    ActivateNextCheckPoint();
    controlsTaken_ = false;
    if (HUD_PopupManager* h = hud()) h->onshowcontrol();
}

void CheckPointSystem::OnSetActiveObjects() {
    // An object listed twice ends in its later state: true, then false, leaves it inactive. An
    // empty entry is logged by its zero-based index and skipped.
    for (std::size_t i = 0; i < Objects.size(); ++i) {
        if (engine::GameObject* o = Objects[i].gameObject.get())
            o->setActive(Objects[i].state);
        else
            engine().log().info("SetActive checkpoint '" + name() + "': entry " +
                                std::to_string(i) + " names no object");
    }
    ActivateNextCheckPoint();
    controlsTaken_ = false;
    if (HUD_PopupManager* h = hud()) h->onshowcontrol();
}

void CheckPointSystem::ChangeBoyDestination() {
    engine().log().info("Destination Changed");
}

std::string_view CheckPointSystem::reportedObjective() const {
    // The view points into ObjectiveName, so it holds only while that string is unchanged and the
    // checkpoint exists.
    return checkPointType == CheckPoint::ObjectiveTask ? std::string_view(ObjectiveName)
                                                       : std::string_view();
}

void CheckPointSystem::faderOut() {
    // fadergo calls this right after fadeIn, with the same length as its kFadeSeconds. Without a
    // fader nothing happens.
    if (engine::ScreenFader* f = screenFader()) f->fadeOut(1.f);
}

}  // namespace outrider
