// The content rules of the level props, run as the checker runs them: on objects built into
// a detached tree (nothing woken), through the rules each type registers. Each sound setup
// reports nothing; each broken one reports what a designer should read, as a problem or as
// a warning.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "checkpoints/global_condition.h"
#include "checkpoints/level_zones.h"
#include "checkpoints/transponder.h"
#include "game/game_types.h"
#include "platform/core/detached_scene.h"
#include "platform/physics/colliders.h"
#include "test_world.h"

namespace {

using engine::DetachedScene;
using engine::GameObject;
using namespace outrider;

// "problem|warning <where>: <message>" per report.
class Recorder final : public engine::RuleReport {
public:
    // Reports are kept in the order the rules make them, and the tests compare the whole list, so
    // an extra, missing or reordered report fails a case.
    std::vector<std::string> lines;
    // Stays null unless reportsFor is asked for the whole scene. That is why a lone watcher with a
    // template can expect no reports in the first test, although no raiser exists there to serve
    // it.
    const std::vector<GameObject*>* roots = nullptr;  // the scene, for the scene-wide rules
    const std::vector<GameObject*>* sceneRoots() const override { return roots; }
    // A report about the whole component passes an empty `where`, which leaves a space before the
    // colon: "problem : RaceDestination on 'Finish' ...". The expected strings rely on that
    // spacing.
    void problem(std::string_view where, std::string message) override {
        lines.push_back("problem " + std::string(where) + ": " + message);
    }
    void warning(std::string_view where, std::string message) override {
        lines.push_back("warning " + std::string(where) + ": " + message);
    }
};

// One scene and the exact reports it must give. An empty `expected` is a check too: the setup has
// to pass every rule in silence.
struct RuleCase {
    const char* what;
    // Builds the object under test below `chain` (a container) or as a root.
    std::function<void(DetachedScene&, GameObject& chain)> build;
    std::vector<std::string> expected;
};

// Builds one case in a world of its own and returns what the rules say about it. The walk takes
// roots in scene order, a parent before its children, and on each object the components in turn,
// so the order of the lines is predictable.
std::vector<std::string> reportsFor(const RuleCase& c, bool wholeScene = false) {
    registerGameTypes();
    // Declared before the scene, which is built on its engine; locals are destroyed in reverse, so
    // the scene goes first.
    testworld::TestWorld w;
    DetachedScene scene(w.engine());
    // Present in every case, even those that ignore it. It carries no component of its own, so it
    // adds no reports.
    GameObject& chain = scene.createObject("Route");
    c.build(scene, chain);
    Recorder r;
    // Points at the scene's own list rather than a copy, so the recorder may only be used while
    // the scene lives.
    if (wholeScene) r.roots = &scene.roots();
    // Held in a std::function because the lambda has to call itself by name for the children. It
    // does not look at whether an object is active, so hidden ones are checked as well.
    std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        for (const auto& comp : o.components())
            for (const engine::RuleDesc& rule : comp->type().rules())
                rule.check(comp->type().self(*comp), r);
        for (std::size_t i = 0; i < o.transform().childCount(); ++i)
            visit(o.transform().child(i)->gameObject());
    };
    for (const GameObject* root : scene.roots()) visit(*root);
    return r.lines;
}

// Returns the object it was given, so a case can go on to add the component under test in the same
// expression. Passing false still adds a collider, only a solid one.
GameObject& withTrigger(GameObject& o, bool trigger = true) {
    o.addComponent<engine::BoxCollider>().isTrigger = trigger;
    return o;
}

TEST(PropRules, ReportWhatBreaksAProp) {
    const RuleCase cases[] = {
        {"a raiser of event 2",
         [](DetachedScene& s, GameObject&) {
             s.createObject("Beacon").addComponent<GlobalEventRaiser>().eventId = 2;
         },
         {}},
        {"a raiser past the table",
         [](DetachedScene& s, GameObject&) {
             // The first id past the end: the valid ones run from 0 to 19.
             s.createObject("Beacon").addComponent<GlobalEventRaiser>().eventId = 20;
         },
         {"problem eventId: GlobalEventRaiser on 'Beacon': eventId 20 is outside 0 to 19, so it "
          "raises nothing; pick one of the twenty event variables"}},
        {"a watcher with defaults and a template",
         [](DetachedScene& s, GameObject&) {
             // The right side of an assignment is evaluated first, so the crate becomes a root
             // before the watcher. With no components on it, the order of reports is unaffected.
             s.createObject("Watcher").addComponent<GlobalConditionC>().targetObject =
                 s.createObject("Crate");
         },
         {}},
        {"eventId past the table",
         [](DetachedScene& s, GameObject&) {
             auto& g = s.createObject("Watcher").addComponent<GlobalConditionC>();
             g.eventId = 20;
             // An action that needs no template, so the missing targetObject adds no second report
             // and the id stands alone.
             g.eventAction = EvAction::Enable;
         },
         {"problem eventId: GlobalConditionC on 'Watcher': eventId 20 is outside 0 to 19, so "
          "its condition never holds; pick one of the twenty event variables"}},
        {"negative eventId",
         [](DetachedScene& s, GameObject&) {
             auto& g = s.createObject("Watcher").addComponent<GlobalConditionC>();
             g.eventId = -1;
             g.eventAction = EvAction::None;
         },
         {"problem eventId: GlobalConditionC on 'Watcher': eventId -1 is outside 0 to 19, so "
          "its condition never holds; pick one of the twenty event variables"}},
        {"spawn with nothing to copy",
         [](DetachedScene& s, GameObject&) {
             // Nothing is set here, so the warning also pins the defaults: the action is to spawn
             // and the event id is in range.
             s.createObject("Watcher").addComponent<GlobalConditionC>();
         },
         {"warning targetObject: GlobalConditionC on 'Watcher' spawns but has no targetObject, "
          "so nothing is spawned; assign the template to copy"}},
        {"enable with no target is allowed",
         [](DetachedScene& s, GameObject&) {
             s.createObject("Watcher").addComponent<GlobalConditionC>().eventAction =
                 EvAction::Enable;
         },
         {}},
        {"a finish with a trigger",
         [](DetachedScene& s, GameObject&) {
             withTrigger(s.createObject("Finish")).addComponent<RaceDestination>();
         },
         {}},
        {"a finish with a solid collider only",
         [](DetachedScene& s, GameObject&) {
             // A collider is there, but the rule asks for one with isTrigger set, so its presence
             // alone is not enough.
             withTrigger(s.createObject("Finish"), false).addComponent<RaceDestination>();
         },
         {"problem : RaceDestination on 'Finish' has no trigger collider, so no rival can "
          "reach the finish; add a collider with isTrigger set"}},
        {"a zone switch set up in full",
         [](DetachedScene& s, GameObject&) {
             auto& z = withTrigger(s.createObject("Dusk")).addComponent<changeenv>();
             z.env1 = s.createObject("Day");
             z.env2 = s.createObject("Night");
         },
         {}},
        {"a zone switch with no volume and no env2",
         [](DetachedScene& s, GameObject&) {
             // Two faults in one component: both must be reported, the missing volume before the
             // missing env2.
             s.createObject("Dusk").addComponent<changeenv>().env1 = s.createObject("Day");
         },
         {"problem : changeenv on 'Dusk' has no trigger collider, so the player can never set "
          "off the swap; add a collider with isTrigger set",
          "warning env2: changeenv on 'Dusk' has no env2, so nothing is shown on arrival; "
          "assign the environment to show"}},
        {"a zone switch with no env1",
         [](DetachedScene& s, GameObject&) {
             withTrigger(s.createObject("Dusk")).addComponent<changeenv>().env2 =
                 s.createObject("Night");
         },
         {"warning env1: changeenv on 'Dusk' has no env1, so nothing is hidden on arrival; "
          "assign the environment to hide"}},
        {"a teleporter in its chain",
         [](DetachedScene& s, GameObject& chain) {
             // Parented to the container, which is what the chain rule looks for; the walk reaches
             // it as a child of the root.
             withTrigger(s.createObject("Portal", &chain.transform()))
                 .addComponent<Transponder>()
                 .TargetLocation = s.createObject("Exit").transform();
         },
         {}},
        {"a teleporter with nowhere to go, outside any chain",
         [](DetachedScene& s, GameObject&) {
             // Made as a root, so it has no container above it, and TargetLocation is left unset:
             // two problems from one component.
             withTrigger(s.createObject("Portal")).addComponent<Transponder>();
         },
         {"problem TargetLocation: Transponder on 'Portal' has no TargetLocation, so the player "
          "would not be moved; assign the landing transform",
          "problem : Transponder on 'Portal' is not inside a chain container; put the "
          "teleporters of one route under one object, in the order they are used"}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reportsFor(c), c.expected);
    }
}

// Looking through the whole scene: a watch fires only if some raiser lifts its event to its
// threshold (raisers in hidden levels count).
TEST(PropRules, AWatchNothingRaisesFarEnoughIsReported) {
    // The action is None so that no targetObject warning mixes with the one under test. Cases that
    // add no raiser or an unsuitable one share the same expected line.
    const auto watch = [](DetachedScene& s) -> GlobalConditionC& {
        auto& g = s.createObject("Wolf Watch").addComponent<GlobalConditionC>();
        g.eventId = 2;
        g.conditionValue = 2;
        g.eventAction = EvAction::None;
        return g;
    };
    const std::string never =
        "warning eventId: GlobalConditionC on 'Wolf Watch' waits for event 2 to reach 2, but "
        "no GlobalEventRaiser in the scene raises it that far, so it never acts; add one and "
        "call its Raise";
    const RuleCase cases[] = {
        {"no raiser", [&](DetachedScene& s, GameObject&) { watch(s); }, {never}},
        {"a raiser of another event",
         [&](DetachedScene& s, GameObject&) {
             watch(s);
             auto& r = s.createObject("Beacon").addComponent<GlobalEventRaiser>();
             r.eventId = 3;
             // High enough for the threshold of 2, but on event 3, so only the mismatched id can
             // cause the warning.
             r.value = 2;
         },
         {never}},
        {"a raiser short of the threshold",
         [&](DetachedScene& s, GameObject&) {
             watch(s);
             // The right event with `value` left at its default, which falls short of 2.
             s.createObject("Beacon").addComponent<GlobalEventRaiser>().eventId = 2;
         },
         {never}},
        {"a raiser in a hidden level",
         [&](DetachedScene& s, GameObject&) {
             watch(s);
             GameObject& level = s.createObject("Level 4");
             // Hidden before the raiser is added below it; the rule must still find that raiser,
             // since a level may be shown later.
             level.setActive(false);
             auto& r =
                 s.createObject("Beacon", &level.transform()).addComponent<GlobalEventRaiser>();
             r.eventId = 2;
             // Equal to conditionValue: reaching the threshold is enough, it need not be passed.
             r.value = 2;
         },
         {}},
    };
    // Passing true hands the recorder the scene's roots, without which the rule could not look for
    // raisers beyond the watcher itself.
    for (const RuleCase& c : cases) EXPECT_EQ(reportsFor(c, true), c.expected) << c.what;
}

}  // namespace
