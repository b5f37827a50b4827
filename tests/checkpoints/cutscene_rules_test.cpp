// The content rules of the cutscene pieces: what each reports for a rig, an orbit camera or
// a mover set up so that it cannot do what it is there for.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "checkpoints/cutscene_cameras.h"
#include "checkpoints/moving_looking_event.h"
#include "platform/anim/animator.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using outrider::CutSceneType;
using outrider::LevelStartCutscene;
using Lines = std::vector<std::string>;

// Flattens what the rules report into one line per finding, in the order reported, so a test can
// compare the whole outcome with a plain list of strings.
class Report final : public engine::RuleReport {
public:
    Lines lines;
    void problem(std::string_view where, std::string message) override {
        // An empty `where` still leaves the separator, which is why the missing-camera case
        // expects a line starting with ": ".
        lines.push_back(std::string(where) + ": " + message);
    }
    void warning(std::string_view where, std::string message) override {
        // The extra "warning: " keeps severity in the compared text: a rule that changed from
        // warning to problem would fail its case even with the same message.
        lines.push_back(std::string(where) + ": warning: " + message);
    }
};

// Runs every rule registered in T's type description against the value as it stands. No frame is
// stepped, so the rules judge the set-up alone, before any start-up code could alter it.
template <class T>
Lines check(const T& value) {
    Report report;
    for (const engine::RuleDesc& rule : engine::typeOf<T>().rules()) rule.check(&value, report);
    return report.lines;
}

TEST(CutsceneRules, LevelStartCutscene) {
    const std::string who = "LevelStartCutscene on 'Rig'";
    struct Case {
        const char* name;
        std::function<void(GameObject& rig, LevelStartCutscene& cut)> breakIt;
        // The complete list, in order: an additional finding fails the case just as a missing one
        // does.
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"sound", [](GameObject&, LevelStartCutscene&) {}, {}},
        {"player target instead",
         [](GameObject&, LevelStartCutscene& c) {
             c.Target = nullptr;
             // The world holds no object tagged "Player", yet nothing is expected: the flag alone
             // satisfies the target rule.
             c.UsePlayerTarget = true;
         },
         {}},
        {"no camera",
         [](GameObject& r, LevelStartCutscene&) {
             // The check follows with no step in between, so this case needs the destroyed camera
             // to be gone from lookups at once.
             r.engine().destroy(*r.getComponent<engine::Camera>());
         },
         {": " + who + " has no Camera on its object, so nothing is seen through it"}},
        {"Animated without animator",
         [](GameObject&, LevelStartCutscene& c) { c.cutSceneType = CutSceneType::Animated; },
         {"cutSceneType: " + who + " is Animated but has no Animator to move it"}},
        {"no target",
         [](GameObject&, LevelStartCutscene& c) { c.Target = nullptr; },
         {"Target: warning: " + who +
          " has no Target and does not use the player: it neither "
          "turns nor moves"}},
        {"lerpBwd without a child",
         [](GameObject&, LevelStartCutscene& c) { c.cutSceneType = CutSceneType::lerpBwd; },
         {"cutSceneType: warning: " + who +
          " drifts toward its first child (lerpBwd) but has no child"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testworld::TestWorld w;
        GameObject& rig = w.make("Rig");
        rig.addComponent<engine::Camera>();
        auto& cut = rig.addComponent<LevelStartCutscene>();
        // Together with the camera this makes the rig sound; cutSceneType keeps its default, which
        // must need neither an animator nor a child. Each case then departs from this state
        // through breakIt.
        cut.Target = w.make("Target").transform();
        c.breakIt(rig, cut);
        EXPECT_EQ(check(cut), c.expected);
    }
}

TEST(CutsceneRules, EventCameraAndMover) {
    testworld::TestWorld w;
    auto& orbit = w.make("Orbit").addComponent<outrider::EventCamera>();
    // A problem here, whereas a LevelStartCutscene without a target only gets a warning.
    EXPECT_EQ(check(orbit), (Lines{"Target: not assigned"}));
    orbit.Target = w.make("Target").transform();
    EXPECT_TRUE(check(orbit).empty());

    GameObject& walker = w.make("Walker");
    auto& mover = walker.addComponent<outrider::MovingLookingEvent>();
    EXPECT_TRUE(check(mover).empty());
    mover.useCharacterController = true;
    EXPECT_EQ(check(mover), (Lines{"useCharacterController: warning: MovingLookingEvent on "
                                   "'Walker' has no CharacterController: it moves by setting "
                                   "its position"}));
    // Adding the controller clears the warning while the flag stays set: the rule looks at the
    // combination, not at the flag by itself.
    walker.addComponent<engine::CharacterController>();
    EXPECT_TRUE(check(mover).empty());
}

}  // namespace
