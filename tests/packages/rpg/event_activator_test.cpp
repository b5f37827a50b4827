// The event activator (which sequence the player's check key begins), the toolkit's types by
// name, and the content rules of its event pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/type_registry.h"
#include "platform/packages/rpg/event_activator.h"
#include "rpg_test_scene.h"

namespace {

using engine::EventActivator;
using engine::EventSequencer;
using rpgtest::call;
using rpgtest::dialogue;
using rpgtest::Scene;
using Marks = std::vector<std::string>;

// ActivateTrigger begins its `sequencer`, or the EventSequencer beside it when that is not set;
// with neither it says so and does nothing.
TEST(EventActivator, BeginsItsSequencerOrTheOneBesideIt) {
    {
        Scene s;  // the sequencer lives on another object
        engine::GameObject& trigger = s.e.createObject("Chest");
        auto& activator = trigger.addComponent<EventActivator>();
        activator.sequencer = s.seq;
        s.seq.steps = {call({s.mark("opened")}, true)};
        activator.ActivateTrigger();
        EXPECT_TRUE(s.seq.isRunning());
        EXPECT_EQ(s.receiver.marks, (Marks{"opened"}));
    }
    {
        Scene s;  // beside it
        auto& activator = s.event.addComponent<EventActivator>();
        s.seq.steps = {call({s.mark("opened")}, true)};
        activator.ActivateTrigger();
        EXPECT_TRUE(s.seq.isRunning());
    }
    {
        Scene s;
        engine::GameObject& bare = s.e.createObject("Bare");
        bare.addComponent<EventActivator>().ActivateTrigger();
        EXPECT_TRUE(s.e.log().contains("EventActivator on 'Bare' has no sequencer to begin"));
        EXPECT_FALSE(s.seq.isRunning());
    }
}

// The player pressing the key again while the scene plays, or after it played once, does
// not start it over.
TEST(EventActivator, PressingAgainDoesNotRestartTheScene) {
    Scene s;
    auto& activator = s.event.addComponent<EventActivator>();
    s.seq.steps = {call({s.mark("begin")}), dialogue("Welcome")};
    activator.ActivateTrigger();
    activator.ActivateTrigger();
    s.seq.FinishDialogue();
    activator.ActivateTrigger();
    EXPECT_EQ(s.receiver.marks, (Marks{"begin"}));
    EXPECT_EQ(s.receiver.lines, (Marks{"Welcome"}));
}

// Scenes name the toolkit's types and wire its operations by name.
TEST(RpgTypes, AreFoundByNameAndTakeMessages) {
    engine::registerRpgTypes();
    const engine::TypeRegistry& r = engine::TypeRegistry::global();
    for (const char* name : {"EventSequencer", "EventActivator", "EventStep"})
        EXPECT_NE(r.find(name), nullptr) << name;
    Scene s;
    s.event.addComponent<EventActivator>();
    s.seq.steps = {dialogue("By name")};
    EXPECT_TRUE(s.e.sendMessage(s.event, "ActivateTrigger"));
    EXPECT_TRUE(s.e.sendMessage(s.event, "FinishDialogue"));
    EXPECT_FALSE(s.seq.isRunning());
    EXPECT_EQ(s.receiver.lines, (Marks{"By name"}));
}

// Collects what the rules say, "where: message".
class Report final : public engine::RuleReport {
public:
    std::vector<std::string> lines;
    void problem(std::string_view where, std::string message) override {
        lines.push_back(std::string(where) + ": " + message);
    }
    void warning(std::string_view where, std::string message) override {
        lines.push_back(std::string(where) + ": warning: " + message);
    }
};

template <class T>
std::vector<std::string> check(T& value) {
    Report report;
    for (const engine::RuleDesc& rule : engine::typeOf<T>().rules()) rule.check(&value, report);
    return report.lines;
}

TEST(RpgTypes, ContentRules) {
    Scene s;
    EXPECT_TRUE(check(s.seq).empty());
    s.seq.steps = {dialogue("Hi")};
    EXPECT_TRUE(check(s.seq).empty());
    s.seq.textAnimator = nullptr;
    EXPECT_EQ(check(s.seq), (Marks{"textAnimator: the sequence has Dialogue steps but no "
                                   "textAnimator to show their lines"}));

    engine::EventStep step;
    step.kind = engine::EventStepKind::SetActive;
    EXPECT_EQ(check(step), (Marks{"target: a SetActive step needs a target"}));
    step.target = s.box;
    EXPECT_TRUE(check(step).empty());

    engine::GameObject& bare = s.e.createObject("Bare");
    auto& lonely = bare.addComponent<EventActivator>();
    EXPECT_EQ(check(lonely), (Marks{"sequencer: EventActivator on 'Bare' has no sequencer and no "
                                    "EventSequencer beside it"}));
    EXPECT_TRUE(check(s.event.addComponent<EventActivator>()).empty());
}

}  // namespace
