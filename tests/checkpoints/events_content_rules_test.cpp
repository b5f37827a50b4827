// The content rules of the player-activated events and on-screen text, run as the checker
// runs them: each component's registered rules on objects that have not been played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkpoints/dialogue_text.h"
#include "checkpoints/player_activate_event.h"
#include "checkpoints/screen_items.h"
#include "platform/core/engine.h"
#include "platform/packages/rpg/event_activator.h"
#include "platform/physics/colliders.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using namespace outrider;

// "problem <where>: <message>" or "warning <where>: <message>".
class Recorder final : public engine::RuleReport {
public:
    // One entry per report, in the order the rules make them, so a test can compare the whole list
    // at once.
    std::vector<std::string> lines;
    // Borrowed pointers: the objects belong to the test's world, which must outlive the check.
    std::vector<GameObject*> roots;
    // The severity becomes part of the text, so one string comparison covers severity, place and
    // message. A report with an empty `where` reads "problem : ...", with the space still before
    // the colon.
    void problem(std::string_view where, std::string message) override {
        lines.push_back("problem " + std::string(where) + ": " + message);
    }
    void warning(std::string_view where, std::string message) override {
        lines.push_back("warning " + std::string(where) + ": " + message);
    }
    // Points at the recorder's own list and is never null; a test that passes no roots gives the
    // rules an empty scene.
    const std::vector<GameObject*>* sceneRoots() const override { return &roots; }
};

// Runs the rules registered for T, the static type of the argument, against a fresh recorder, so
// nothing carries over between calls. The world is not stepped: the rules see the fields exactly
// as the test has just set them.
template <class T>
std::vector<std::string> rulesOf(const T& component, std::vector<GameObject*> roots = {}) {
    Recorder r;
    r.roots = std::move(roots);
    for (const engine::RuleDesc& rule : engine::typeOf<T>().rules()) rule.check(&component, r);
    return r.lines;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    // Searching backwards from position 0 can match only at index 0, so this is a prefix test that
    // doesn't scan the rest of the string.
    return s.rfind(prefix, 0) == 0;
}

TEST(EventsContentRules, TriggerKeyMustBeAKeyName) {
    testworld::TestWorld w;
    auto& a = w.make("Player").addComponent<PlayerActivateEvent>();
    // Assigned up front because a missing button adds a warning of its own, which would spoil the
    // empty and one-line results expected below.
    a.talkButton = w.make("Talk").addComponent<engine::Button>();
    for (const char* key : {"e", "return", "left shift", "f1", "[0]"}) {
        a.triggerKey = key;
        EXPECT_TRUE(rulesOf(a).empty()) << key;
    }
    // Key names are case-sensitive: "e" passes above and "E" fails here. An empty key is reported
    // too, as ''.
    for (const char* key : {"E", "Use", "", "enter key"}) {
        a.triggerKey = key;
        const auto lines = rulesOf(a);
        // Must be an ASSERT: lines[0] is read next and doesn't exist if no rule spoke.
        ASSERT_EQ(lines.size(), 1u) << key;
        EXPECT_TRUE(startsWith(lines[0],
                               "problem triggerKey: '" + std::string(key) + "' is not a key name"))
            << lines[0];
    }
    // A valid key again, so the distance warning is the only line left.
    a.triggerKey = "e";
    a.checkDistance = 0.f;
    EXPECT_EQ(rulesOf(a), (std::vector<std::string>{"warning checkDistance: the ray has no "
                                                    "length; no event is ever in reach"}));
    // The distance is restored before the button is cleared, which again isolates a single
    // warning.
    a.checkDistance = 1.5f;
    a.talkButton = nullptr;
    EXPECT_EQ(rulesOf(a),
              (std::vector<std::string>{"warning talkButton: not assigned; on a touch screen "
                                        "nothing stands in for the trigger key, so a phone "
                                        "player can never check an event: assign the HUD's "
                                        "Talk button"}));
}

// A "TriggerEvent" object anywhere in the scene, hidden levels included, needs an activator.
TEST(EventsContentRules, EventObjectsNeedAnActivator) {
    testworld::TestWorld w;
    GameObject& player = w.make("Player");
    auto& a = player.addComponent<PlayerActivateEvent>();
    a.talkButton = w.make("Talk", &player).addComponent<engine::Button>();
    GameObject& level = w.make("Level 1");
    // Inactive, so the warning expected for the sign below proves that the search goes into hidden
    // objects.
    level.setActive(false);
    GameObject& chest = w.make("Chest", &level);
    chest.setTag("TriggerEvent");
    chest.addComponent<engine::BoxCollider>();
    // The chest differs from the sign only in this component, and it must stay out of the report.
    chest.addComponent<engine::EventActivator>();
    GameObject& sign = w.make("Sign", &level);
    sign.setTag("TriggerEvent");
    sign.addComponent<engine::BoxCollider>();

    // Only top-level objects are passed; the rule has to descend from "Level 1" to reach the sign.
    // The place is empty because the finding concerns another object, not a field of the
    // component.
    EXPECT_EQ(rulesOf(a, {&player, &level}),
              (std::vector<std::string>{"warning : 'Sign' is tagged TriggerEvent but has no "
                                        "EventActivator: the prompt shows for it and checking "
                                        "it does nothing"}));
}

TEST(EventsContentRules, AnimateTextNeedsATextWidget) {
    testworld::TestWorld w;
    GameObject& bare = w.make("Bare");
    auto& typer = bare.addComponent<AnimateText>();
    EXPECT_EQ(rulesOf(typer), (std::vector<std::string>{"problem textUI: not assigned, and "
                                                        "'Bare' has no Text to type into"}));
    auto& elsewhere = w.make("Elsewhere").addComponent<engine::Text>();
    // A widget on another object is enough, although 'Bare' still has no Text itself.
    typer.textUI = elsewhere;
    EXPECT_TRUE(rulesOf(typer).empty());

    GameObject& own = w.make("Own");
    own.addComponent<engine::Text>();
    auto& ownTyper = own.addComponent<AnimateText>();
    EXPECT_TRUE(rulesOf(ownTyper).empty());
    // The widget is already in order here, so the delay is the sole finding.
    ownTyper.delay = -1.f;
    EXPECT_EQ(rulesOf(ownTyper), (std::vector<std::string>{"problem delay: must not be negative"}));
}

TEST(EventsContentRules, MoveImageNeedsARectTransformAndShowTipAPicture) {
    testworld::TestWorld w;
    auto& loose = w.make("Loose").addComponent<MoveImage>();
    EXPECT_EQ(rulesOf(loose), (std::vector<std::string>{"problem : 'Loose' has no RectTransform: "
                                                        "there is no element to move"}));
    GameObject& banner = w.make("Banner");
    banner.addComponent<engine::RectTransform>();
    // The element is added first, but what counts is that it is there when the rules run.
    EXPECT_TRUE(rulesOf(banner.addComponent<MoveImage>()).empty());

    auto& tip = w.make("Help").addComponent<ShowTip>();
    // A new ShowTip names no picture, which is only a warning, unlike the missing element above,
    // which is a problem.
    EXPECT_EQ(rulesOf(tip),
              (std::vector<std::string>{"warning tip: no picture: nothing is shown"}));
    tip.tip = "ui/controls_tip";
    EXPECT_TRUE(rulesOf(tip).empty());
}

}  // namespace
