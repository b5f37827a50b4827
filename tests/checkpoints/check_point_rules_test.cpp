// The checkpoint rules as the checker runs them: on a level built into a detached tree
// (nothing woken). One sound level gives no line; each broken or doubtful setup gives
// exactly the lines a designer should read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "checkpoints/check_point_system.h"
#include "checkpoints/cutscene_cameras.h"
#include "game/game_types.h"
#include "mission/hud_popup_manager.h"
#include "mission/level_manager.h"
#include "mission/objective_manager.h"
#include "platform/core/collider.h"
#include "platform/core/detached_scene.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "test_world.h"

namespace {

using engine::DetachedScene;
using engine::GameObject;
using outrider::CheckPoint;
using outrider::CheckPointSystem;
using outrider::ObjectiveTaskType;

// Keeps problems and warnings in one list, in the order the rules give them, so a test compares
// the whole outcome with one ==, order included.
class Recorder final : public engine::RuleReport {
public:
    std::vector<std::string> lines;
    void problem(std::string_view where, std::string message) override {
        // An empty place gives the bare message. Otherwise the place goes in front:
        // "ObjectiveName" with "empty; the report..." is kept as "ObjectiveName: empty; the
        // report...".
        lines.push_back(where.empty() ? message : std::string(where) + ": " + message);
    }
    void warning(std::string_view where, std::string message) override {
        // The word is added to the message before problem() puts the place in front, so a warning
        // reads "triggerType: warning: ..." and not "warning: triggerType: ...".
        problem(where, "warning: " + message);
    }
};

// Level 1 with a sound route of four checkpoints (an objective, a cutscene, a switch and a
// call on the level object) and the props they use.
struct RuleLevel {
    // The members build each other from top to bottom: the scene needs the world's engine, the
    // objects need the scene, and the checkpoints need their route. Changing the declaration order
    // would use members that are not constructed yet.
    testworld::TestWorld w;
    DetachedScene scene{w.engine()};
    GameObject& level = make("Level 1");
    GameObject& route = make("Route", &level);
    // Each call appends to the route, so the declaration order is the chain order: Mill is child
    // 0, Hill 1, Gate 2 and Car 3. The expected lines quote these numbers, and a prop added later
    // becomes child 4.
    CheckPointSystem& mill = checkpoint(route, "Mill", CheckPoint::ObjectiveTask);
    CheckPointSystem& hill = checkpoint(route, "Hill", CheckPoint::Cutscene);
    CheckPointSystem& gate = checkpoint(route, "Gate", CheckPoint::SetActive);
    CheckPointSystem& car = checkpoint(route, "Car", CheckPoint::ObjectiveTask);
    // Sits beside the route and not in it, because an object that is no chain link is itself
    // reported when it is a child of the chain.
    GameObject& barn = make("Barn", &level);

    // The member initialisers have already built the tree when this body runs. What is left is the
    // content that makes the level sound: objectives, a rig, an object to switch and a function to
    // call.
    RuleLevel() {
        outrider::registerGameTypes();
        level.setTag("LevelManager");
        level.addComponent<outrider::LevelManager>();
        // Mill and Car report these two names. The rules list them in this order in their
        // messages, so renaming or reordering them changes the expected lines.
        level.addComponent<outrider::ObjectiveManager>().objectives = {
            {"ReachMill", "Reach the mill", 60.f, false},
            {"SitInCar", "Take the car", 30.f, false}};
        mill.ObjectiveName = "ReachMill";
        // Lands after the sign that checkpoint() made, so the rig is child 1 of Hill. The inactive
        // rig case reaches it by that index.
        rig(hill, "Rig");
        // This is entry 0, which is why the empty entry that a case adds later is reported as
        // Objects/1.
        gate.Objects.push_back({barn, true});
        car.ObjectiveName = "SitInCar";
        car.objectiveTaskType = ObjectiveTaskType::CallAFunction;
        car.funcionname = "ResetTimer";  // an operation of the LevelManager
    }

    // Without a parent the object becomes a root of the detached scene. lines() starts from all
    // roots, so a checkpoint under such an object is still checked.
    GameObject& make(const std::string& name, GameObject* parent = nullptr) {
        return scene.createObject(name, parent ? &parent->transform() : nullptr);
    }
    // Lays out a link as the rules want it: a trigger collider, a sign as the first child, and
    // active only at the head of its chain.
    CheckPointSystem& checkpoint(GameObject& chain, const std::string& name, CheckPoint kind) {
        GameObject& o = make(name, &chain);
        o.addComponent<engine::Collider>().isTrigger = true;
        auto& cp = o.addComponent<CheckPointSystem>();
        cp.checkPointType = kind;
        // Made before anything else is put under the checkpoint, since the first child counts as
        // the marker, which is removed when the action starts.
        make(name + " sign", &o);
        // The new object is already a child here, so the count is 1 just for the first link. Mill
        // sees 1 and stays active; Hill sees 2 and is switched off.
        o.setActive(chain.transform().childCount() == 1);
        return cp;
    }
    // A cutscene rig: its camera and cutscene disabled until the checkpoint plays it.
    GameObject& rig(CheckPointSystem& cp, const std::string& name, bool camera = true) {
        GameObject& r = make(name, &cp.gameObject());
        // Passing false leaves the Camera out and keeps the LevelStartCutscene, which is the setup
        // the "rig without a camera" case needs.
        if (camera) r.addComponent<engine::Camera>().setEnabled(false);
        r.addComponent<outrider::LevelStartCutscene>().setEnabled(false);
        return r;
    }

    // Runs each rule registered for CheckPointSystem on each such component in the scene. Lines
    // come out parent before child, siblings in order, then in rule order, so a case expecting
    // several lines would have to list them that way.
    std::vector<std::string> lines() {
        Recorder r;
        // A named std::function, because the lambda calls itself and a lambda held in auto cannot
        // name itself in its own initialiser. It captures by reference and is used only within
        // this call.
        std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
            for (const CheckPointSystem* cp : o.getComponents<CheckPointSystem>())
                for (const engine::RuleDesc& rule : engine::typeOf<CheckPointSystem>().rules())
                    rule.check(cp, r);
            // Goes into inactive children as well. In a sound route Hill, Gate and Car are all
            // inactive until their turn, so skipping those would leave most of the chain
            // unchecked.
            for (std::size_t i = 0; i < o.transform().childCount(); ++i)
                visit(o.transform().child(i)->gameObject());
        };
        for (const GameObject* root : scene.roots()) visit(*root);
        return r.lines;
    }
};

TEST(CheckpointRules, ASoundRouteHasNoLine) {
    RuleLevel s;
    // The baseline for the cases below: as the untouched level gives no line, a line that shows up
    // in a case comes from that case's change.
    EXPECT_EQ(s.lines(), std::vector<std::string>{});
}

// One change to a sound level and the complete list of lines it should give. An empty list says
// that the change is acceptable and must stay silent.
struct RuleCase {
    const char* name;
    std::function<void(RuleLevel&)> change;
    std::vector<std::string> lines;
};

TEST(CheckpointRules, EachDoubtfulSetupGivesTheLinesThatNameIt) {
    const RuleCase cases[] = {
        // Where a checkpoint sits.
        {"outside any level",
         [](RuleLevel& s) {
             // Stray is a root with no LevelManager above it. Lost is its first link, so it is
             // active, and its Simple kind needs no objective or rig, which leaves its place as
             // the one thing to report.
             GameObject& stray = s.make("Stray");
             s.checkpoint(stray, "Lost", CheckPoint::Simple);
         },
         {"the checkpoint 'Lost' is not inside a level object (one with a LevelManager); put "
          "its chain under its level so it finds the running level"}},
        {"no trigger collider",
         [](RuleLevel& s) { s.mill.getComponent<engine::Collider>()->isTrigger = false; },
         {"the checkpoint 'Mill' has no trigger Collider; add one, or nothing can set it off"}},
        // The chain container, reported once whichever link it concerns.
        {"a prop in the chain",
         [](RuleLevel& s) { s.make("Bench", &s.route).setActive(false); },
         {"the chain 'Route' holds 'Bench' (child 4), which is no chain link (CheckPointSystem, "
          "SimpleCheckpoint, ObjectiveComplete or Transponder); a chain hands over to its "
          "children in order, so move it out of the chain"}},
        {"the first link inactive",
         [](RuleLevel& s) { s.mill.gameObject().setActive(false); },
         {"the chain 'Route' starts with 'Mill' (child 0) inactive; make the first link active "
          "or the chain never starts"}},
        {"a later link active",
         [](RuleLevel& s) { s.gate.gameObject().setActive(true); },
         {"the chain 'Route' has 'Gate' (child 2) active; only the first link is active, make "
          "the others inactive until their turn"}},
        // What the level must know.
        {"an objective the level does not have",
         [](RuleLevel& s) { s.mill.ObjectiveName = "ReachMil"; },
         {"ObjectiveName: 'ReachMil' is not an objective of the level 'Level 1' (its "
          "objectives: ReachMill, SitInCar); the report would be ignored, so use one of its "
          "names"}},
        {"no objective name",
         [](RuleLevel& s) { s.car.ObjectiveName.clear(); },
         {"ObjectiveName: empty; the report would be ignored, so name an objective of the "
          "level 'Level 1' (its objectives: ReachMill, SitInCar)"}},
        {"no function name",
         [](RuleLevel& s) { s.car.funcionname.clear(); },
         {"funcionname: empty; the message would reach nobody, so name an operation of a "
          "component on the level object 'Level 1'"}},
        {"an operation nobody offers",
         [](RuleLevel& s) { s.car.funcionname = "OpenGate"; },
         {"funcionname: 'OpenGate' is no operation of any component on the level object "
          "'Level 1'; the message would reach nobody, so name one it offers"}},
        // The cutscene rig.
        {"a cutscene without a rig",
         [](RuleLevel& s) { s.gate.checkPointType = CheckPoint::Cutscene; },
         {"the Cutscene checkpoint 'Gate' holds no LevelStartCutscene with a Camera; put the "
          "cutscene rig (both components, disabled) under the checkpoint"}},
        {"a rig without a camera",
         [](RuleLevel& s) {
             // Gate starts as a SetActive checkpoint with just its sign, so it has no rig of its
             // own. Crane is then the one LevelStartCutscene found, and it lacks the Camera.
             s.gate.checkPointType = CheckPoint::Cutscene;
             s.rig(s.gate, "Crane", false);
         },
         {"the LevelStartCutscene on 'Crane' in the checkpoint 'Gate' has no Camera beside it; "
          "add one (disabled) so the cutscene can be seen"}},
        {"an inactive rig",
         [](RuleLevel& s) { s.hill.transform().child(1)->gameObject().setActive(false); },
         {"the Cutscene checkpoint 'Hill' holds a LevelStartCutscene only on the inactive 'Rig'; "
          "the cutscene is looked for on active objects, so make it active (its Camera and "
          "LevelStartCutscene stay disabled)"}},
        {"the rig in the marker",
         [](RuleLevel& s) {
             // Crane gets both components, so the rig is complete and the line is about its
             // position under child 0, "Gate sign".
             s.gate.checkPointType = CheckPoint::Cutscene;
             GameObject& crane = s.make("Crane", &s.gate.transform().child(0)->gameObject());
             crane.addComponent<engine::Camera>();
             crane.addComponent<outrider::LevelStartCutscene>();
         },
         {"the cutscene rig 'Crane' of the checkpoint 'Gate' is in its marker 'Gate sign' "
          "(the first child), which is removed when the action starts; give the checkpoint "
          "another first child"}},
        // Warnings: content that plays, but perhaps not as meant.
        {"a Stay checkpoint",
         [](RuleLevel& s) { s.hill.triggerType = outrider::TriggerType::Stay; },
         {"triggerType: warning: 'Hill' is a Stay checkpoint: it sets off once each time the "
          "player comes in"}},
        {"an empty SetActive entry",
         [](RuleLevel& s) { s.gate.Objects.push_back({}); },
         {"Objects/1: warning: names no object; the SetActive checkpoint 'Gate' skips this "
          "entry"}},
        {"activateearly with a successor", [](RuleLevel& s) { s.hill.activateearly = true; }, {}},
        {"activateearly on the last checkpoint",
         [](RuleLevel& s) {
             // A chain of its own, so Route keeps its order. End is both its first link, hence
             // active, and its last. The case before sets the same flag on Hill, which has Gate
             // after it, and expects no line.
             GameObject& tail = s.make("Tail", &s.level);
             CheckPointSystem& end = s.checkpoint(tail, "End", CheckPoint::Cutscene);
             s.rig(end, "EndRig");
             end.activateearly = true;
         },
         {"activateearly: warning: 'End' is the last checkpoint of its chain: there is nothing "
          "to activate early, and its camera stays on for good"}},
        {"an effect that is never removed",
         [](RuleLevel& s) {
             s.mill.objectiveTaskType = ObjectiveTaskType::PickORPlace;
             s.mill.ObjectiveCompletionDelay = 3;
             // Smoke is a bare object without a ParticleSystem, which is what the warning turns
             // on.
             s.mill.ActionParticle = s.make("Smoke");
         },
         {"ActionParticle: warning: the effect 'Smoke' has no ParticleSystem, so nothing says "
          "when its copies go; they stay for good"}},
        {"a report that comes before the swap",
         [](RuleLevel& s) {
             // With these settings the swap is due at 1.35 s while the report comes at 1 s. Since
             // 1 is not later than 1.35, Mill would be gone before its objects are swapped.
             s.mill.objectiveTaskType = ObjectiveTaskType::PickORPlace;
             s.mill.PostionToCheckpoint = true;
             s.mill.ActionDelay = 1;
             s.mill.ObjectiveCompletionDelay = 1;
             s.mill.AfterActionObject = s.barn;
         },
         {"ObjectiveCompletionDelay: warning: the report at 1 s removes 'Mill' at or before its "
          "object swap at 1.35 s, so AfterActionObject, ActionParticle and BeforeActionObject "
          "never take effect; make the delay longer"}},
        {"the same on the last checkpoint, which stays",
         [](RuleLevel& s) {
             // Car is the last link of Route. Its report at 0 s comes even earlier than in the
             // case before, yet no line is expected, because the last checkpoint is not removed by
             // its report.
             s.car.objectiveTaskType = ObjectiveTaskType::PickORPlace;
             s.car.ObjectiveCompletionDelay = 0;
             s.car.AfterActionObject = s.barn;
             GameObject& spark = s.make("Spark");
             // Gives the effect a ParticleSystem, so the warning about copies that stay for good
             // does not mix into this case.
             spark.addComponent<engine::ParticleSystem>();
             s.car.ActionParticle = spark;
         },
         {}},
        // The player's own tasks: set off by the car, they do nothing.
        {"a pick-up only the car sets off",
         [](RuleLevel& s) {
             s.mill.objectiveTaskType = ObjectiveTaskType::PickORPlace;
             s.mill.ObjectiveCompletionDelay = 3;
             // The trigger is what brings the line: the cases above that give Mill the same task
             // leave the trigger alone and do not get it.
             s.mill.trigger = outrider::Trigger::Vehicle;
         },
         {"objectiveTaskType: 'Mill' does PickORPlace, which only the player on foot can do, "
          "but only the vehicle sets it off: it never reports and its chain never moves on; "
          "use trigger Player, or the None task"}},
        {"an animation only the car sets off",
         [](RuleLevel& s) {
             s.mill.objectiveTaskType = ObjectiveTaskType::OnlyAnimation;
             s.mill.trigger = outrider::Trigger::Vehicle;
         },
         {"objectiveTaskType: 'Mill' does OnlyAnimation, which only the player on foot can do, "
          "but only the vehicle sets it off: it never reports and its chain never moves on; "
          "use trigger Player, or the None task"}},
        // Arming hides the on-foot controls until the action is over: without a button to
        // press, they would stay hidden.
        {"an offer on a HUD without an action button",
         [](RuleLevel& s) {
             // The rule reaches the HUD through this field. RuleLevel leaves it unset, and its
             // waiting checkpoints then give no line.
             s.level.getComponent<outrider::LevelManager>()->hudPopupManager =
                 s.make("GameManager").addComponent<outrider::HUD_PopupManager>();
             // Sets the flag on the other three, so Mill alone still waits for the button and
             // exactly one line is due.
             s.hill.AutoAction = s.gate.AutoAction = s.car.AutoAction = true;
         },
         {"AutoAction: warning: 'Mill' waits for the action button, but the HUD 'GameManager' "
          "has no ActionButton: setting it off hides the on-foot controls and no press can ever "
          "bring them back or move the chain on; give the HUD its ActionButton, or set "
          "AutoAction"}},
        {"the same HUD with its action button",
         [](RuleLevel& s) {
             // AutoAction is left as it was on all four checkpoints here, so the silence comes
             // from the button and not from a lack of waiting checkpoints.
             GameObject& gm = s.make("GameManager");
             auto& hud = gm.addComponent<outrider::HUD_PopupManager>();
             hud.ActionButton = s.make("ActionButton", &gm).addComponent<engine::Button>();
             s.level.getComponent<outrider::LevelManager>()->hudPopupManager = hud;
         },
         {}},
    };
    for (const RuleCase& c : cases) {
        // A fresh level for each case, since the changes are not undone and would otherwise add
        // their lines to the next one.
        RuleLevel s;
        c.change(s);
        // Compares the full lists, so an extra line fails as surely as a missing one. EXPECT lets
        // the remaining cases run, and the name tells which one failed.
        EXPECT_EQ(s.lines(), c.lines) << c.name;
    }
}

}  // namespace
