// Content rules of checkpoints: what the checker reports about a CheckPointSystem in a scene
// that is built but not woken. Problems are content that breaks the level (a checkpoint that
// can never be set off, reports a name the level does not know, plays no cutscene, or a
// chain that cannot hand over); warnings are content that plays, but likely not as meant.
#include <string>
#include <vector>

#include "checkpoints/check_point_system.h"
#include "checkpoints/cutscene_cameras.h"
#include "game_common/content_rules.h"
#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "mission/level_manager.h"
#include "mission/objective_manager.h"
#include "platform/core/collider.h"
#include "platform/core/game_object.h"
#include "platform/core/number_text.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"

namespace outrider::rules {

namespace {

using engine::GameObject;

std::string quoted(const GameObject& o) {
    return "'" + o.name() + "'";
}

// Links are told apart by their type names, so a chain may hold any kind of link.
bool isChainLink(const GameObject& o) {
    // One matching component is enough; whatever else the object carries does not matter.
    for (const auto& c : o.components()) {
        const std::string& type = c->type().name();
        if (type == "CheckPointSystem" || type == "SimpleCheckpoint" ||
            type == "ObjectiveComplete" || type == "Transponder")
            return true;
    }
    return false;
}

// The chain container as a whole, reported by its first checkpoint only, so each fault of a
// container comes once.
void checkChain(const CheckPointSystem& self, engine::RuleReport& report) {
    const engine::Transform* container = self.transform().parent();
    if (!container) return;
    // Looks for the first child with a CheckPointSystem and goes on only if that is this
    // checkpoint. In a container holding a SimpleCheckpoint, then A, then B, both of them
    // CheckPointSystems, A reports the chain and B returns on meeting A.
    for (std::size_t i = 0; i < container->childCount(); ++i) {
        const GameObject& child = container->child(i)->gameObject();
        if (!child.getComponent<CheckPointSystem>()) continue;
        if (&child != &self.gameObject()) return;
        break;
    }
    const std::string chain = "the chain " + quoted(container->gameObject());
    // Starts again from child 0, since links of other kinds may stand before the reporting
    // checkpoint and need the same checks.
    for (std::size_t i = 0; i < container->childCount(); ++i) {
        const GameObject& child = container->child(i)->gameObject();
        const std::string which = quoted(child) + " (child " + std::to_string(i) + ")";
        if (!isChainLink(child))
            report.problem("", chain + " holds " + which +
                                   ", which is no chain link (CheckPointSystem, SimpleCheckpoint, "
                                   "ObjectiveComplete or Transponder); a chain hands over to its "
                                   "children in order, so move it out of the chain");
        // Looks at the child's own switch, not at its state in the hierarchy, so an inactive
        // parent does not set this off.
        if (i == 0 && !child.activeSelf())
            report.problem("", chain + " starts with " + which +
                                   " inactive; make the first link active or the chain never "
                                   "starts");
        if (i > 0 && child.activeSelf())
            report.problem("", chain + " has " + which +
                                   " active; only the first link is active, make the others "
                                   "inactive until their turn");
    }
}

// The first LevelStartCutscene on an active object below `o` (what the cutscene step looks
// for, the checkpoint itself being active when it plays); `inactiveRig` gets the first one
// that only inactive objects hold.
const GameObject* findRig(const GameObject& o, bool active, const GameObject*& inactiveRig) {
    // `active` tells whether the objects from below the checkpoint down to this one are all
    // switched on. The search goes depth first in child order and ends at the first usable rig. If
    // an inactive A and a later active B both hold one, A is noted in `inactiveRig` and B is
    // returned.
    if (o.getComponent<LevelStartCutscene>()) {
        if (active) return &o;
        if (!inactiveRig) inactiveRig = &o;
    }
    for (std::size_t i = 0; i < o.transform().childCount(); ++i) {
        const GameObject& child = o.transform().child(i)->gameObject();
        // Once an object on the way down is inactive, `active` stays false for everything below
        // it, even for children whose own switch is on.
        if (const GameObject* rig = findRig(child, active && child.activeSelf(), inactiveRig))
            return rig;
    }
    return nullptr;
}

// Reports either that no usable rig exists, in which case the remaining checks have nothing to
// look at, or what is wrong with the rig that was found.
void checkCutscene(const CheckPointSystem& self, const std::string& who,
                   engine::RuleReport& report) {
    const GameObject& cp = self.gameObject();
    const GameObject* inactiveRig = nullptr;
    const GameObject* rig = findRig(cp, true, inactiveRig);
    if (!rig) {
        // A rig that exists but is switched off needs a different remedy from a missing one, so
        // the message names the object that holds it.
        if (inactiveRig)
            report.problem("", "the Cutscene checkpoint " + who +
                                   " holds a LevelStartCutscene only on the inactive " +
                                   quoted(*inactiveRig) +
                                   "; the cutscene is looked for on active objects, so make it "
                                   "active (its Camera and LevelStartCutscene stay disabled)");
        else
            report.problem("", "the Cutscene checkpoint " + who +
                                   " holds no LevelStartCutscene with a Camera; put the cutscene "
                                   "rig (both components, disabled) under the checkpoint");
        return;
    }
    // The Camera has to be on the same object as the LevelStartCutscene; one on a child does not
    // count.
    if (!rig->getComponent<engine::Camera>())
        report.problem("", "the LevelStartCutscene on " + quoted(*rig) + " in the checkpoint " +
                               who +
                               " has no Camera beside it; add one (disabled) so the "
                               "cutscene can be seen");
    // The first child serves as the marker and goes away when the action starts, taking a rig
    // inside it along. A rig on the checkpoint itself cannot be inside its own child, so that case
    // is skipped.
    if (rig != &cp && cp.transform().childCount() > 0) {
        const engine::Transform& marker = *cp.transform().child(0);
        if (rig->transform().isChildOf(marker))
            report.problem("", "the cutscene rig " + quoted(*rig) + " of the checkpoint " + who +
                                   " is in its marker " + quoted(marker.gameObject()) +
                                   " (the first child), which is removed when the action "
                                   "starts; give the checkpoint another first child");
    }
}

// Compares the checkpoint's ObjectiveName with the catalogue on the level object, collecting the
// names on the way so that a failed match can list the valid choices.
void checkObjective(const CheckPointSystem& self, const GameObject& level,
                    engine::RuleReport& report) {
    const ObjectiveManager* catalogue = level.getComponent<ObjectiveManager>();
    if (!catalogue) return;  // the level's own rule reports a level without one
    std::string names;
    for (const ObjectiveManager::Objectives& o : catalogue->objectives) {
        // The match is exact, so a difference in case or a stray space counts as another name.
        if (o.ObjectiveName == self.ObjectiveName) return;
        if (o.ObjectiveName.empty()) continue;  // the catalogue's own rule reports it
        names += (names.empty() ? "" : ", ") + o.ObjectiveName;
    }
    // For a catalogue with the names Fuel and Repair this gives "(its objectives: Fuel, Repair)";
    // without any named objective it gives "(it has none)".
    const std::string objectives =
        "(" + (names.empty() ? std::string("it has none") : "its objectives: " + names) + ")";
    if (self.ObjectiveName.empty())
        report.problem("ObjectiveName",
                       "empty; the report would be ignored, so name an "
                       "objective of the level " +
                           quoted(level) + " " + objectives);
    else
        report.problem("ObjectiveName", "'" + self.ObjectiveName +
                                            "' is not an objective of the level " + quoted(level) +
                                            " " + objectives +
                                            "; the report would be ignored, so use one of its "
                                            "names");
}

void checkFunction(const CheckPointSystem& self, const GameObject& level,
                   engine::RuleReport& report) {
    // One component offering an operation of that name is enough. Only components on the level
    // object itself are asked, not those on its children.
    for (const auto& c : level.components())
        if (!self.funcionname.empty() && c->type().method(self.funcionname)) return;
    if (self.funcionname.empty())
        report.problem("funcionname",
                       "empty; the message would reach nobody, so name an "
                       "operation of a component on the level object " +
                           quoted(level));
    else
        report.problem("funcionname", "'" + self.funcionname +
                                          "' is no operation of any component on the level "
                                          "object " +
                                          quoted(level) +
                                          "; the message would reach nobody, so name one it "
                                          "offers");
}

void checkPickOrPlace(const CheckPointSystem& self, const std::string& who, bool last,
                      engine::RuleReport& report) {
    // An unset effect is fine and skips this check; only an effect object without a ParticleSystem
    // gets the warning.
    if (const GameObject* effect = self.ActionParticle.get();
        effect && !effect->getComponentInChildren<engine::ParticleSystem>(true))
        report.warning("ActionParticle", "the effect " + quoted(*effect) +
                                             " has no ParticleSystem, so nothing says when its "
                                             "copies go; they stay for good");
    // The timing check below matters only if there is an object to swap or an effect to show, and
    // it is not applied to the last link of a chain.
    if (last || (!self.AfterActionObject && !self.BeforeActionObject && !self.ActionParticle))
        return;
    // Each enabled move to the checkpoint, position and rotation, adds 0.35 s before the
    // ActionDelay. With both on and an ActionDelay of 0.5 the swap comes at 1.2 s, so an
    // ObjectiveCompletionDelay of 1 is warned about and one of 1.5 is not. These figures must be
    // kept in step with the timing the checkpoint uses in play.
    const float swapAt = (self.PostionToCheckpoint ? 0.35f : 0.f) +
                         (self.RotationToCheckpoint ? 0.35f : 0.f) + self.ActionDelay;
    // A tie is warned about too, because a report at the same moment as the swap already removes
    // the checkpoint.
    if (self.ObjectiveCompletionDelay <= swapAt)
        report.warning("ObjectiveCompletionDelay",
                       "the report at " + engine::shortNumber(self.ObjectiveCompletionDelay) +
                           " s removes " + who + " at or before its object swap at " +
                           engine::shortNumber(swapAt) +
                           " s, so AfterActionObject, ActionParticle and BeforeActionObject "
                           "never take effect; make the delay longer");
}

// The HUD a checkpoint of this level reaches, as it looks it up in play: the level's own
// reference first, then the game manager's.
const HUD_PopupManager* hudOf(const LevelManager& level) {
    // The level's reference wins whenever it is set, even if that HUD lacks something the game
    // manager's HUD has. The result is null when neither names one.
    if (const HUD_PopupManager* h = level.hudPopupManager.get()) return h;
    const GameManager* gm = level.gameManager.get();
    return gm ? gm->hudPopupManager.get() : nullptr;
}

// Every kind gives back the controls that arming took once its action is over; what can
// still leave them hidden is an offer whose press can never come: a HUD without the action
// button to press.
void checkOffer(const CheckPointSystem& self, const std::string& who, const LevelManager& level,
                engine::RuleReport& report) {
    // With AutoAction no press is awaited, so a missing button cannot block anything.
    if (self.AutoAction) return;
    const HUD_PopupManager* hud = hudOf(level);
    if (!hud || hud->ActionButton) return;  // no HUD at all is the level's own fault
    report.warning("AutoAction",
                   who + " waits for the action button, but the HUD '" + hud->gameObject().name() +
                       "' has no ActionButton: setting it off hides the on-foot controls and "
                       "no press can ever bring them back or move the chain on; give the HUD "
                       "its ActionButton, or set AutoAction");
}

// Meant only for the two tasks done on foot: anything other than PickORPlace is named
// OnlyAnimation, so a caller must have ruled out the other tasks first.
const char* playerOnlyTaskName(const CheckPointSystem& self) {
    return self.objectiveTaskType == ObjectiveTaskType::PickORPlace ? "PickORPlace"
                                                                    : "OnlyAnimation";
}

}  // namespace

// Runs the checks that apply to every checkpoint first (trigger, level, chain, offer, Stay), then
// those of its own type. A finding does not stop the rest, so one pass can report several faults
// of the same checkpoint. Checks that need the level object are skipped when there is none, since
// its absence has been reported by then.
void checkCheckPointSystem(const CheckPointSystem& self, engine::RuleReport& report) {
    const GameObject& cp = self.gameObject();
    const std::string who = quoted(cp);
    const engine::Transform* container = cp.transform().parent();
    // Sibling indices start at 0, so the third of three children has index 2 and 2 + 1 equals the
    // count. A checkpoint without a parent counts as last, as nothing can follow it.
    const bool last = !container || cp.transform().siblingIndex() + 1 == container->childCount();

    if (!rules::hasTrigger(cp))
        report.problem("", "the checkpoint " + who +
                               " has no trigger Collider; add one, or nothing can set it off");

    const LevelManager* levelManager = cp.getComponentInParent<LevelManager>();
    if (!levelManager)
        report.problem("", "the checkpoint " + who +
                               " is not inside a level object (one with a LevelManager); put "
                               "its chain under its level so it finds the running level");
    // Needs no level, so it also runs for a chain that lies outside one.
    checkChain(self, report);
    if (levelManager) checkOffer(self, who, *levelManager, report);

    if (self.triggerType == TriggerType::Stay)
        report.warning("triggerType",
                       who +
                           " is a Stay checkpoint: it sets off once each time the player "
                           "comes in");

    switch (self.checkPointType) {
        case CheckPoint::ObjectiveTask:
            // Every ObjectiveTask checkpoint must name an objective, whatever its task;
            // CallAFunction is checked for its operation on top of that.
            if (levelManager) checkObjective(self, levelManager->gameObject(), report);
            if (levelManager && self.objectiveTaskType == ObjectiveTaskType::CallAFunction)
                checkFunction(self, levelManager->gameObject(), report);
            if (self.objectiveTaskType == ObjectiveTaskType::PickORPlace)
                checkPickOrPlace(self, who, last, report);
            // Only the Vehicle trigger is a fault here. Any other trigger setting passes, even
            // with a task that can only be done on foot.
            if (self.trigger == Trigger::Vehicle &&
                (self.objectiveTaskType == ObjectiveTaskType::PickORPlace ||
                 self.objectiveTaskType == ObjectiveTaskType::OnlyAnimation))
                report.problem("objectiveTaskType",
                               who + " does " + std::string(playerOnlyTaskName(self)) +
                                   ", which only the player on foot can do, but only the "
                                   "vehicle sets it off: it never reports and its chain never "
                                   "moves on; use trigger Player, or the None task");
            break;
        case CheckPoint::Cutscene:
            checkCutscene(self, who, report);
            // Handing over early needs a next link, so the setting is warned about only on the
            // last one.
            if (self.activateearly && last)
                report.warning("activateearly",
                               who +
                                   " is the last checkpoint of its chain: there is nothing to "
                                   "activate early, and its camera stays on for good");
            break;
        case CheckPoint::SetActive:
            // Each empty entry gets its own warning, with its index in the field path, so that it
            // can be found in a long list.
            for (std::size_t i = 0; i < self.Objects.size(); ++i)
                if (!self.Objects[i].gameObject)
                    report.warning(
                        elementPath("Objects", i),
                        "names no object; the SetActive checkpoint " + who + " skips this entry");
            break;
        // The remaining types have no rules of their own beyond the common ones above.
        default:
            break;
    }
}

}  // namespace outrider::rules
