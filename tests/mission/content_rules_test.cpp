// The game's content rules, run as the checker runs them: on a gameplay scene built into a
// detached tree (nothing woken), through the rules each type registers. One sound setup
// gives no problem; each broken setup gives exactly the problem a designer should read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "checkpoints/check_point_system.h"
#include "checkpoints/level_npc.h"
#include "game/game_types.h"
#include "game_common/store_keys.h"
#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "mission/level_manager.h"
#include "mission/lvl.h"
#include "mission/objective_manager.h"
#include "platform/core/detached_scene.h"
#include "platform/core/engine.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "test_world.h"

namespace {

using engine::DetachedScene;
using engine::GameObject;
using engine::PersistentCall;
using namespace outrider;

// Records problems as "<component type>: <where>: <message>" ("<type>: <message>" for the
// component as a whole).
class Recorder final : public engine::RuleReport {
public:
    // Problems in the order they are found. The tests compare the whole list, so an extra problem
    // fails a case just as a missing one does.
    std::vector<std::string> lines;
    // Path of the record being checked, such as "objectives/1"; empty while a component's own
    // rules run. runRules sets it before it calls any rule.
    std::string prefix;
    const std::vector<GameObject*>* roots = nullptr;  // the scene the rules look through

    const std::vector<GameObject*>* sceneRoots() const override { return roots; }
    // Warnings land in the same list as problems, so a sound scene must be free of both.
    void warning(std::string_view where, std::string message) override {
        problem(where, "warning: " + message);
    }

    // Joins the record's path and the rule's own place: prefix "objectives/1" with where
    // "ObjectiveName" gives "objectives/1/ObjectiveName: ...". With both empty only the message is
    // stored, and the slash appears only when there is something on each side of it.
    void problem(std::string_view where, std::string message) override {
        std::string path = prefix;
        if (!where.empty()) path += (path.empty() ? "" : "/") + std::string(where);
        lines.push_back(path.empty() ? message : path + ": " + message);
    }
};

// Runs the rules of one type on the object at self, then goes down into the records among its
// fields. The owner stays the component's type name at each depth, so a problem in a nested record
// is still reported under the component that holds it.
void runRules(const engine::TypeDesc& type, void* self, const std::string& owner,
              const std::string& path, Recorder& out) {
    // Nested calls overwrite the shared prefix and do not restore it. That does no harm only
    // because the rules of this level all run before the first field is entered.
    out.prefix = path;
    // Marks where this call's own lines begin, so that the owner is put in front of these alone.
    // Nested calls label their own lines; if the labelling loop came after the fields, those lines
    // would get the owner twice.
    const std::size_t before = out.lines.size();
    for (const engine::RuleDesc& rule : type.rules()) rule.check(self, out);
    for (std::size_t i = before; i < out.lines.size(); ++i)
        out.lines[i] = owner + ": " + out.lines[i];
    // Records inside the fields, and lists of them (widget wiring, objectives).
    for (const engine::FieldDesc& field : type.fields()) {
        const engine::FieldCodec& codec = *field.codec;
        void* value = field.address(self);
        // Builds the path for the next level down: field "objectives" at the top gives
        // "objectives", and its second element then becomes "objectives/1".
        const std::string at = path.empty() ? field.name : path + "/" + field.name;
        if (codec.kind() == engine::FieldKind::Record) {
            runRules(*codec.record(), value, owner, at, out);
        } else if (codec.kind() == engine::FieldKind::List &&
                   codec.element()->kind() == engine::FieldKind::Record) {
            // Only lists whose elements are records are entered. A list of object references is
            // left to the rules of the component that holds it, while the objects themselves are
            // reached by visit.
            for (std::size_t i = 0, n = codec.size(value); i < n; ++i)
                runRules(*codec.element()->record(), codec.at(value, i), owner,
                         at + "/" + std::to_string(i), out);
        }
    }
}

// Walks the tree depth first, the object's components before its children. Active state is not
// looked at, so the rules also run on checkpoints that start inactive.
void visit(const GameObject& o, Recorder& out) {
    for (const auto& c : o.components())
        runRules(c->type(), c->type().self(*c), c->type().name(), "", out);
    for (std::size_t i = 0; i < o.transform().childCount(); ++i)
        visit(o.transform().child(i)->gameObject(), out);
}

// A small gameplay scene with everything the rules look at: two levels (the second not
// against the clock), their quest givers, the HUD with its widgets and wired buttons.
struct RuleScene {
    testworld::TestWorld w;
    // Declared after the world because it is built from the world's engine; members are destroyed
    // in reverse order, so the scene also goes first.
    DetachedScene scene{w.engine()};
    GameObject* gmObject = nullptr;
    GameManager* gm = nullptr;
    HUD_PopupManager* hud = nullptr;
    lvl* switcher = nullptr;
    std::vector<GameObject*> levels;
    GameObject* givers = nullptr;
    engine::Button* startButton = nullptr;
    engine::Button* pauseButton = nullptr;

    RuleScene() {
        // Runs for every scene a test builds, many times in one process, so registration has to
        // stand being repeated.
        registerGameTypes();
        gmObject = &make("GameManager");
        // The tag is part of a sound setup: the level switcher and the quest givers look the
        // GameManager up by it.
        gmObject->setTag("GameManager");
        gm = &gmObject->addComponent<GameManager>();
        // Sits on the same object as the GameManager on purpose, since the quest panel reads the
        // levels through the GameManager beside it.
        hud = &gmObject->addComponent<HUD_PopupManager>();

        GameObject& hudObject = make("HUD");
        hud->HUD = hudObject.addComponent<engine::Canvas>();
        hud->ScoreText = text("ScoreText", hudObject);
        hud->TimeText = text("TimeText", hudObject);
        hud->TimeBar = make("TimeBar", &hudObject).addComponent<engine::Image>();
        hud->SpecialMessage = text("SpecialMessage", hudObject);
        hud->ObjectiveList = make("ObjectiveList", &hudObject).addComponent<engine::Dropdown>();
        pauseButton = &button("PauseButton", hudObject, "GameManager", "OnPause");
        hud->PauseButton = pauseButton;
        hud->ActionButton = make("ActionButton", &hudObject).addComponent<engine::Button>();
        auto& walk = make("WalkModeToggle", &hudObject).addComponent<engine::Toggle>();
        walk.onValueChangedCalls.push_back(call(*gmObject, "HUD_PopupManager", "OnBlock"));
        // Hands the toggle's new value to OnBlock. The rules refuse this flag for a method that
        // takes text, which the last broken case shows by switching the method to ShowMessage.
        walk.onValueChangedCalls.back().passEventValue = true;
        hud->WalkModeToggle = walk;
        hud->PlayerControls = make("PlayerControls").addComponent<engine::Canvas>();
        hud->VehicleCanvas = make("VehicleCanvas").addComponent<engine::Canvas>();

        GameObject& pop = make("PopCanvas");
        hud->PopCanvas = pop.addComponent<engine::Canvas>();
        hud->PausePopup = make("PausePopup", &pop);
        hud->LevelUpPopup = make("LevelUpPopup", &pop);
        hud->LevelFailPopup = make("LevelFailPopup", &pop);
        // The text must hang under LevelFailPopup, as the rule checks where it sits and not just
        // that it is assigned.
        hud->FailReasonText = text("Reason", *hud->LevelFailPopup);
        hud->RateUsPopup = make("RateUsPopup", &pop);
        GameObject& quest = make("QuestSelection", &pop);
        // Must be the first child of the quest panel, because the briefing is looked for on that
        // child. The Accept button is added to the same panel further down; created earlier, it
        // would take this place and break the sound scene.
        text("Briefing", quest);
        hud->QuestSelection = quest;
        startButton = &button("StartOKButton", pop, "GameManager", "StartOK");
        hud->StartOKButton = *startButton;
        hud->LevelDescptionT = text("LevelDescptionT", pop);

        GameObject& questSystem = make("QuestSystem");
        switcher = &questSystem.addComponent<lvl>();
        auto& accept = button("Accept", quest, "lvl", "playLevel");
        // button() aims its call at the GameManager object, but lvl sits on QuestSystem, so the
        // target is changed here; otherwise the wiring rule would find no lvl on the target.
        accept.onClickCalls.back().target = questSystem;
        givers = &make("LevelNPC_Manager");
        // Levels and givers are made in step because quest giver i offers lvls/i. Only level 0 is
        // timed, so both kinds of level are covered.
        for (int i = 0; i < 2; ++i) {
            levels.push_back(&level("Level " + std::to_string(i + 1), i == 0));
            switcher->lvls.emplace_back(*levels.back());
            giver("Giver " + std::to_string(i + 1), *givers);
        }

        GameObject& player = make("Player");
        // Quest givers open the panel only for an object with this tag, and the rule checks the
        // object behind gm->Player for it.
        player.setTag("Player");
        GameObject& horse = make("Horse");
        horse.setTag("Horse");
        // The GameManager's references can be filled last because nothing is woken while the scene
        // is built, and the rules do not look until problems() is called.
        gm->hudPopupManager = *hud;
        gm->QuestSystem = *switcher;
        gm->LevelNPC_Manager = *givers;
        gm->Player = player.transform();
        gm->PLayerRide = horse.transform();
    }

    // Without a parent the object becomes a root of the detached scene, and problems() starts its
    // walk from the roots.
    GameObject& make(const std::string& name, GameObject* parent = nullptr) {
        return scene.createObject(name, parent ? &parent->transform() : nullptr);
    }
    engine::Text& text(const std::string& name, GameObject& parent) {
        return make(name, &parent).addComponent<engine::Text>();
    }
    // Fills only target, component and method. A caller that needs an argument or the event's
    // value sets it on the returned call.
    PersistentCall call(GameObject& target, const std::string& component,
                        const std::string& method) {
        PersistentCall c;
        c.target = target;
        c.component = component;
        c.method = method;
        return c;
    }
    // The call always targets gmObject, so that must exist before the first button is made.
    engine::Button& button(const std::string& name, GameObject& parent,
                           const std::string& component, const std::string& method) {
        auto& b = make(name, &parent).addComponent<engine::Button>();
        b.onClickCalls.push_back(call(*gmObject, component, method));
        return b;
    }
    // Builds a level that passes the rules: tagged, both managers linked, and one checkpoint for
    // each objective. With timed true the objectives get 60 s and 30 s; with false they get 0,
    // which is accepted only without isTimeTrial.
    GameObject& level(const std::string& name, bool timed) {
        GameObject& o = make(name);
        o.setTag("LevelManager");
        auto& lm = o.addComponent<LevelManager>();
        lm.isTimeTrial = timed;
        lm.gameManager = *gm;
        lm.hudPopupManager = *hud;
        auto& om = o.addComponent<ObjectiveManager>();
        // An untimed level may leave its times at 0.
        om.objectives = {{"Reach", "Reach the mill", timed ? 60.f : 0.f, false},
                         {"Park", "Park at the barn", timed ? 30.f : 0.f, false}};
        // Has to stay the level's first child, because reportNothing finds the chain as child 0.
        GameObject& chain = make("Checkpoints", &o);
        // Each checkpoint takes its name from an objective, so both objectives have something that
        // reports them.
        for (const auto& objective : om.objectives) checkpoint(objective.ObjectiveName, chain);
        return o;
    }
    // The level's checkpoints (or only the one at `index` of its chain) only move the chain
    // on, reporting nothing.
    void reportNothing(GameObject& level, int index = -1) {
        // A negative index changes the whole chain, otherwise only the checkpoint at that place.
        // Cases that remove or rename an objective use this so that no checkpoint still names an
        // objective the level has lost, which would blur the one problem they are after.
        const engine::Transform& chain = *level.transform().child(0);
        for (std::size_t i = 0; i < chain.childCount(); ++i)
            if (index < 0 || static_cast<std::size_t>(index) == i)
                chain.child(i)->gameObject().getComponent<CheckPointSystem>()->checkPointType =
                    CheckPoint::Simple;
    }
    // A checkpoint that reports `objective`, at the end of `chain` (only the first is active).
    CheckPointSystem& checkpoint(const std::string& objective, GameObject& chain) {
        GameObject& o = make(objective, &chain);
        // The object is already in the chain when the children are counted, so the first
        // checkpoint sees 1 and stays active, while the second sees 2 and starts inactive.
        o.setActive(chain.transform().childCount() == 1);
        make("Marker", &o);
        // A player has to be able to pass through a checkpoint, so its collider is a trigger.
        o.addComponent<engine::Collider>().isTrigger = true;
        auto& c = o.addComponent<CheckPointSystem>();
        c.checkPointType = CheckPoint::ObjectiveTask;
        c.ObjectiveName = objective;
        return c;
    }
    // Made with the two parts the rules ask of a quest giver: a LevelNPC and a trigger collider to
    // walk into. The cases that need another container of givers reuse it.
    GameObject& giver(const std::string& name, GameObject& container) {
        GameObject& o = make(name, &container);
        o.addComponent<LevelNPC>();
        o.addComponent<engine::Collider>().isTrigger = true;
        return o;
    }

    // Uses a new Recorder for each call, so results never add up. Giving it the scene's roots lets
    // a rule search beyond its own object, for example for an enemy or a button that reports an
    // objective.
    std::vector<std::string> problems() {
        Recorder r;
        r.roots = &scene.roots();
        for (const GameObject* root : scene.roots()) visit(*root, r);
        return r.lines;
    }
};

// The baseline for the broken cases: they each change one thing in this scene, so the problem they
// expect can only be pinned to that change while this list is empty.
TEST(ContentRules, ASoundGameplaySceneHasNoProblem) {
    RuleScene s;
    EXPECT_EQ(s.problems(), std::vector<std::string>{});
}

// One row of the table: a label printed when the check fails, the change made to a sound scene,
// and the full text of the single problem it must give.
struct BrokenCase {
    const char* fault;
    std::function<void(RuleScene&)> breakIt;
    std::string problem;
};

// Besides a checkpoint, an objective may be reported by the car, by an enemy's tag, or by
// a scene call straight to the level's TaskCompleted (a button, an event sequence's end).
TEST(ContentRules, AnObjectiveNeedsNoCheckpointWhenSomethingElseReportsIt) {
    // Kept as functions because each reporter gets a scene of its own; in a shared scene the first
    // reporter would hide a failure of the second.
    const std::function<void(RuleScene&)> reporters[] = {
        [](RuleScene& s) {
            s.make("Wolf").setTag("Fly");  // an enemy whose death reports its tag
        },
        [](RuleScene& s) {
            // The button stands outside the level, so the rule has to search the whole scene. What
            // counts is that the call targets this level and carries the objective's name as its
            // text argument.
            GameObject& signal = s.make("Signal");
            PersistentCall c = s.call(*s.levels[1], "LevelManager", "TaskCompleted");
            c.stringArgument = "Fly";
            signal.addComponent<engine::Button>().onClickCalls.push_back(c);
        },
    };
    for (const auto& addReporter : reporters) {
        RuleScene s;
        // Level 2 is not timed, so a time of 0 adds no problem. Without a reporter this same
        // objective gives the "nothing reports 'Fly'" problem of the table below.
        s.levels[1]->getComponent<ObjectiveManager>()->objectives.push_back(
            {"Fly", "Fly over the mill", 0.f, false});
        addReporter(s);
        EXPECT_EQ(s.problems(), std::vector<std::string>{});
    }
}

// The list must equal exactly one problem, so each change has to be arranged to trip a single
// rule. Several cases therefore do some extra setup only to keep the other rules quiet.
TEST(ContentRules, EachBrokenSetupGivesTheProblemThatNamesIt) {
    const BrokenCase cases[] = {
        // The level list and the level objects.
        {"unassigned level", [](RuleScene& s) { s.switcher->lvls[1] = nullptr; },
         "lvl: lvls/1: not assigned"},
        {"two levels, one name", [](RuleScene& s) { s.levels[1]->setName("Level 1"); },
         "lvl: lvls/1: level name 'Level 1' is used by lvls/0 too; a level's name is its "
         "completion key"},
        {"one level listed twice", [](RuleScene& s) { s.switcher->lvls[1] = *s.levels[0]; },
         "lvl: lvls/1: the same level object as lvls/0"},
        {"level named like a stored key", [](RuleScene& s) { s.levels[1]->setName("Px"); },
         "lvl: lvls/1: level name 'Px' is a persistent key of the game; a level's name is its "
         "completion key"},
        {"level named like a saved game's key",
         [](RuleScene& s) { s.levels[1]->setName("SavedScene"); },
         "lvl: lvls/1: level name 'SavedScene' is a persistent key of the game; a level's name "
         "is its completion key"},
        {"level without its tag", [](RuleScene& s) { s.levels[0]->setTag("Untagged"); },
         "lvl: lvls/0: level object 'Level 1' is tagged 'Untagged'; the running level is found "
         "by the tag 'LevelManager'"},
        {"level object without a LevelManager",
         [](RuleScene& s) {
             // Carries the right tag and a name of its own, so that the missing LevelManager is
             // the only thing wrong. The replaced "Level 2" stays in the scene, still sound but no
             // longer listed.
             GameObject& bare = s.make("Level 3");
             bare.setTag("LevelManager");
             // A car objective: reported by the car, so it needs no checkpoint.
             bare.addComponent<ObjectiveManager>().objectives = {
                 {"SitInCar", "Take the car", 10.f, false}};
             s.switcher->lvls[1] = bare;
         },
         "lvl: lvls/1: level object 'Level 3' has no LevelManager"},
        {"level object without an ObjectiveManager",
         [](RuleScene& s) {
             GameObject& bare = s.make("Level 3");
             bare.setTag("LevelManager");
             auto& lm = bare.addComponent<LevelManager>();
             // Both links are filled in because an unassigned one is reported by LevelManager's
             // own rules, which would add a second problem.
             lm.gameManager = *s.gm;
             lm.hudPopupManager = *s.hud;
             s.switcher->lvls[1] = bare;
         },
         "lvl: lvls/1: level object 'Level 3' has no ObjectiveManager"},
        // What a level needs to start and end.
        {"level that cannot report its end",
         [](RuleScene& s) { s.levels[0]->getComponent<LevelManager>()->gameManager = nullptr; },
         "LevelManager: gameManager: not assigned"},
        {"level without objectives",
         [](RuleScene& s) {
             s.levels[1]->getComponent<ObjectiveManager>()->objectives.clear();
             // The two checkpoints still name "Reach" and "Park", which the level no longer has,
             // so the whole chain is made to report nothing.
             s.reportNothing(*s.levels[1]);
         },
         "ObjectiveManager: objectives: no objectives; a level without one can never be won"},
        {"objective without a name",
         [](RuleScene& s) {
             s.levels[0]->getComponent<ObjectiveManager>()->objectives[1].ObjectiveName = "";
             // Only the second checkpoint is silenced; the first must go on reporting "Reach", or
             // that objective would become a problem too.
             s.reportNothing(*s.levels[0], 1);
         },
         "ObjectiveManager: objectives/1/ObjectiveName: empty; checkpoints complete an objective "
         "by its name"},
        {"objective that nothing reports",
         [](RuleScene& s) {
             // The level already has two objectives, so the new one is reported at index 2.
             s.levels[1]->getComponent<ObjectiveManager>()->objectives.push_back(
                 {"Fly", "Fly over the mill", 0.f, false});
         },
         "ObjectiveManager: objectives/2/ObjectiveName: nothing reports 'Fly' (no ObjectiveTask "
         "checkpoint of the level names it, no scene call reports it, no enemy is tagged so, "
         "and it is not a car objective), so the level can never be won"},
        {"timed objective without a time",
         [](RuleScene& s) {
             // Level 0 is the timed one; the same 0 in level 1 would be accepted.
             s.levels[0]->getComponent<ObjectiveManager>()->objectives[0].ObjectiveTime = 0.f;
         },
         "ObjectiveManager: objectives/0/ObjectiveTime: 0 s in a level against the clock "
         "(isTimeTrial); its countdown would fail at once"},
        // The game flow manager and the quest givers.
        {"GameManager without its tag", [](RuleScene& s) { s.gmObject->setTag("Untagged"); },
         "GameManager: the object 'GameManager' is tagged 'Untagged'; the level switcher and "
         "the quest givers find the GameManager by the tag 'GameManager'"},
        {"no level switcher", [](RuleScene& s) { s.gm->QuestSystem = nullptr; },
         "GameManager: QuestSystem: not assigned"},
        {"no mount", [](RuleScene& s) { s.gm->PLayerRide = nullptr; },
         "GameManager: PLayerRide: not assigned"},
        {"player without its tag", [](RuleScene& s) { s.gm->Player->gameObject().setTag("Hero"); },
         "GameManager: Player: object 'Player' is tagged 'Hero'; quest givers open the quest "
         "panel only for 'Player'"},
        {"fewer quest givers than levels",
         [](RuleScene& s) {
             // A new container with one giver takes the place of the old one, which stays in the
             // scene with its two sound givers. Only the assigned container is counted, hence 1
             // giver for 2 levels.
             GameObject& few = s.make("FewGivers");
             s.giver("Giver 1", few);
             s.gm->LevelNPC_Manager = few;
         },
         "GameManager: LevelNPC_Manager: 'FewGivers' has 1 quest giver for 2 levels; quest giver "
         "i offers lvls/i"},
        {"a child that is not a quest giver",
         [](RuleScene& s) {
             GameObject& mixed = s.make("Mixed");
             // The bench fills slot 0, so the container has two children for two levels, and the
             // problem named is the missing LevelNPC rather than the count.
             s.make("Bench", &mixed);
             s.giver("Giver 2", mixed);
             s.gm->LevelNPC_Manager = mixed;
         },
         "GameManager: LevelNPC_Manager: child 0 'Bench' has no LevelNPC; quest giver 0 offers "
         "lvls/0"},
        {"quest giver nobody can walk into",
         [](RuleScene& s) {
             // Child 1 is 'Giver 2'. It keeps its collider and loses only the trigger flag, so
             // having a collider is not enough to pass.
             s.givers->transform()
                 .child(1)
                 ->gameObject()
                 .getComponent<engine::Collider>()
                 ->isTrigger = false;
         },
         "LevelNPC: the quest giver 'Giver 2' has no trigger Collider; nothing could walk into "
         "it"},
        // The HUD.
        {"popup canvas unassigned", [](RuleScene& s) { s.hud->PopCanvas = nullptr; },
         "HUD_PopupManager: PopCanvas: not assigned"},
        {"quest panel without a briefing text",
         [](RuleScene& s) { s.hud->QuestSelection = s.make("EmptyPanel"); },
         "HUD_PopupManager: QuestSelection: 'EmptyPanel' has no Text on its first child to show "
         "the level's briefing"},
        {"failure reason unassigned", [](RuleScene& s) { s.hud->FailReasonText = nullptr; },
         "HUD_PopupManager: FailReasonText: not assigned"},
        {"failure reason away from the failure popup",
         [](RuleScene& s) { s.hud->FailReasonText = s.text("Reason", *s.hud->PausePopup); },
         "HUD_PopupManager: FailReasonText: 'Reason' is not under 'LevelFailPopup'; the reason a "
         "level was lost shows on the failure popup"},
        {"start button that starts nothing",
         [](RuleScene& s) { s.startButton->onClickCalls.clear(); },
         "HUD_PopupManager: StartOKButton: 'StartOKButton' does not call GameManager.StartOK; no "
         "level could start"},
        {"HUD away from the GameManager",
         [](RuleScene& s) {
             GameObject& other = s.make("Screens");
             auto& moved = other.addComponent<HUD_PopupManager>();
             // Copies the references too, so that the second HUD has all it needs and the only
             // thing missing is a GameManager on its object. The first HUD stays where it was and
             // gives no problem.
             engine::typeOf<HUD_PopupManager>().copyFields(s.hud, &moved);
             s.gm->hudPopupManager = moved;
         },
         "HUD_PopupManager: the object 'Screens' has no GameManager; the quest panel reads the "
         "levels through the GameManager beside it"},
        // Widget wiring.
        {"misspelt component type",
         [](RuleScene& s) { s.pauseButton->onClickCalls[0].component = "GameManagr"; },
         "Button: onClick/0/component: 'GameManagr' is not a component type"},
        {"target without the component",
         [](RuleScene& s) { s.pauseButton->onClickCalls[0].target = s.hud->HUD->gameObject(); },
         "Button: onClick/0/target: object 'HUD' has no GameManager"},
        {"misspelt method", [](RuleScene& s) { s.pauseButton->onClickCalls[0].method = "OnPuase"; },
         "Button: onClick/0/method: GameManager has no method 'OnPuase'"},
        {"call without a target",
         [](RuleScene& s) { s.pauseButton->onClickCalls[0].target = nullptr; },
         "Button: onClick/0/target: not assigned"},
        {"event value into a text argument",
         [](RuleScene& s) {
             // A reference, so the edits reach the call stored in the toggle. The target and
             // component stay valid, leaving only the clash between the toggle's value and the
             // text that ShowMessage takes.
             PersistentCall& c = s.hud->WalkModeToggle->onValueChangedCalls[0];
             c.method = "ShowMessage";
             c.passEventValue = true;
         },
         "Toggle: onValueChanged/0/passEventValue: HUD_PopupManager.ShowMessage takes text, "
         "which no widget event gives"},
    };
    // A new scene for each row keeps one row's damage out of the next.
    for (const BrokenCase& c : cases) {
        RuleScene s;
        c.breakIt(s);
        EXPECT_EQ(s.problems(), std::vector<std::string>{c.problem}) << c.fault;
    }
}

// Every key the game stores under a fixed name, the toolkit's included, is refused as a level
// name: a level won under it would overwrite the balance, a position or the saved game.
TEST(ContentRules, NoLevelMayBeNamedLikeAPersistentKey) {
    // Goes through the key list itself, so a key added there is covered without touching this
    // test. The key is given to the second level, whose old name was unique, so each key leads to
    // one problem at lvls/1.
    for (std::string_view key : kPersistentKeys) {
        RuleScene s;
        s.levels[1]->setName(std::string(key));
        EXPECT_EQ(s.problems(),
                  std::vector<std::string>{"lvl: lvls/1: level name '" + std::string(key) +
                                           "' is a persistent key of the game; "
                                           "a level's name is its completion key"})
            << key;
    }
}

}  // namespace
