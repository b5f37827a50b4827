// Typing dialogue lines: the timeline of characters in real time, the press that completes a
// line and the press that hands the step back to a real EventSequencer, and the whole chain
// from the player's check key to the first typed line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkpoints/dialogue_text.h"
#include "checkpoints/global_condition.h"
#include "checkpoints/player_activate_event.h"
#include "platform/core/engine.h"
#include "platform/packages/rpg/event_activator.h"
#include "platform/packages/rpg/event_sequencer.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using outrider::AnimateText;
using testworld::TestWorld;

engine::EventStep line(const std::string& text) {
    engine::EventStep s;
    s.kind = engine::EventStepKind::Dialogue;
    s.text = text;
    return s;
}

// A dialogue box with its text widget and typer, and the event whose lines it types.
struct Dialogue {
    TestWorld w;
    engine::Ref<engine::Text> text;
    engine::Ref<AnimateText> typer;
    engine::Ref<engine::EventSequencer> event;

    explicit Dialogue(std::vector<std::string> lines = {}, std::string sceneLine = "") {
        GameObject& box = w.make("DialogueBox");
        text = box.addComponent<engine::Text>();
        text->text = "left over";
        typer = box.addComponent<AnimateText>();
        typer->wordComplete = std::move(sceneLine);
        GameObject& e = w.make("Event");
        event = e.addComponent<engine::EventSequencer>();
        for (const std::string& l : lines) event->steps.push_back(line(l));
        event->textAnimator = box;
        typer->source = event;
    }
    void press(const std::string& key) {
        w.tapKey(key);
        w.step();
    }
};

// "Hello" from the scene, 0.05 s a character at 60 frames per second: a character on every
// fourth frame, the whole word at frame 20 (0.33 s), the same while the game is paused.
TEST(AnimateText, TypesACharacterEveryFourthFrameInRealTime) {
    for (const double scale : {1.0, 0.001}) {
        SCOPED_TRACE(scale);
        Dialogue d({}, "Hello");
        d.w.engine().time().setTimeScale(scale);
        const std::vector<std::pair<int, std::string>> timeline = {
            {1, ""},     {3, ""},      {4, "H"},     {7, "H"},      {8, "He"},
            {12, "Hel"}, {16, "Hell"}, {19, "Hell"}, {20, "Hello"}, {40, "Hello"}};
        int frame = 0;
        for (const auto& [at, shown] : timeline) {
            d.w.step(at - frame);
            frame = at;
            EXPECT_EQ(d.text->text, shown) << "frame " << at;
            // The widget knows the whole line all along, so it can lay the line out whole.
            EXPECT_EQ(d.text->typedWhole, "Hello") << "frame " << at;
            EXPECT_EQ(d.typer->begin, at < 20) << "frame " << at;
        }
        EXPECT_NEAR(d.w.engine().time().unscaledTime(), 40.0 / 60.0, 1e-9);
    }
}

// A character is a whole UTF-8 sequence, one a frame with no delay.
TEST(AnimateText, NeverShowsPartOfACharacter) {
    Dialogue d;
    d.typer->delay = 0.f;
    d.w.step();
    d.typer->StartAnimate("Olá—ok");
    std::vector<std::string> shown;
    for (int f = 0; f < 7; ++f) {
        d.w.step();
        shown.push_back(d.text->text);
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"O", "Ol", "Olá", "Olá—", "Olá—o", "Olá—ok", "Olá—ok"}));
}

// Each press source: the first press shows the whole line, the second finishes the dialogue
// step once (the next line starts), a third completes that one, a fourth ends the sequence.
TEST(AnimateText, APressCompletesTheLineAndTheNextEndsTheStep) {
    struct Source {
        const char* key;
        bool counts;
    };
    const Source sources[] = {{"e", true},
                              {"return", true},
                              {"left ctrl", true},  // Fire1
                              {"space", true},
                              {"f", false}};  // Jump
    for (const Source& s : sources) {
        SCOPED_TRACE(s.key);
        Dialogue d({"Hello", "Bye"});
        d.w.step();
        d.event->Begin();
        d.w.step(8);
        ASSERT_EQ(d.text->text, "He");

        d.press(s.key);
        if (!s.counts) {
            EXPECT_EQ(d.text->text, "He");
            EXPECT_EQ(d.event->currentStep(), 0);
            continue;
        }
        EXPECT_EQ(d.text->text, "Hello");
        EXPECT_FALSE(d.typer->begin);
        EXPECT_EQ(d.event->currentStep(), 0);

        d.press(s.key);
        EXPECT_EQ(d.event->currentStep(), 1);
        EXPECT_TRUE(d.typer->begin);
        EXPECT_EQ(d.typer->wordComplete, "Bye");
        EXPECT_EQ(d.text->text, "");

        d.press(s.key);
        EXPECT_EQ(d.text->text, "Bye");
        EXPECT_TRUE(d.event->isRunning());
        d.press(s.key);
        EXPECT_FALSE(d.event->isRunning());
        EXPECT_TRUE(d.event->hasRun());
    }
}

// A line typed to its end waits for a press too; a press while nothing runs is harmless.
TEST(AnimateText, ALineTypedToItsEndWaitsForThePress) {
    Dialogue d({"Hi", "Bye"});
    d.w.step();
    d.event->Begin();
    d.w.advance(0.5);
    EXPECT_EQ(d.text->text, "Hi");
    EXPECT_EQ(d.event->currentStep(), 0);
    d.press("e");
    EXPECT_EQ(d.event->currentStep(), 1);
    d.w.advance(0.5);
    d.press("e");
    d.press("e");  // the sequence has ended; nobody to tell
    EXPECT_FALSE(d.event->isRunning());
    EXPECT_EQ(d.w.errorCount(), 0u);
}

// An empty line: nothing is typed, the old text is cleared at once, and typing ends when the
// delay has passed (frame 4); the next press then ends the step.
TEST(AnimateText, AnEmptyLineEndsTypingAfterOneDelay) {
    Dialogue d({"", "Next"});
    d.w.step(4);  // the scene's own empty line, typed at start
    ASSERT_FALSE(d.typer->begin);
    d.text->text = "left over";
    d.event->Begin();
    d.w.step();
    EXPECT_EQ(d.text->text, "");
    d.w.step(2);
    EXPECT_TRUE(d.typer->begin);
    d.w.step();
    EXPECT_FALSE(d.typer->begin);
    EXPECT_EQ(d.text->text, "");
    d.press("e");
    EXPECT_EQ(d.event->currentStep(), 1);
}

// Where the text goes: the widget given, else the object's own, else nowhere (and then the
// component does nothing at all, presses included).
TEST(AnimateText, WritesIntoTheGivenWidgetOrItsOwn) {
    for (const char* setup : {"given", "own", "none"}) {
        SCOPED_TRACE(setup);
        TestWorld w;
        GameObject& o = w.make("Typer");
        engine::Text* own = nullptr;
        if (std::string(setup) != "none") own = &o.addComponent<engine::Text>();
        auto& typer = o.addComponent<AnimateText>();
        auto& other = w.make("Other").addComponent<engine::Text>();
        if (std::string(setup) == "given") typer.textUI = other;
        GameObject& e = w.make("Event");
        auto& event = e.addComponent<engine::EventSequencer>();
        event.steps = {line("Hi"), line("Bye")};
        event.textAnimator = o;
        typer.source = event;
        w.step();
        event.Begin();
        w.advance(0.5);
        const std::string s(setup);
        EXPECT_EQ(other.text, s == "given" ? "Hi" : "");
        if (own) {
            EXPECT_EQ(own->text, s == "own" ? "Hi" : "");
        }
        w.tapKey("e");
        w.step();
        EXPECT_EQ(event.currentStep(), s == "none" ? 0 : 1);
        EXPECT_EQ(w.errorCount(), 0u);
    }
}

// The player looking at a chest 1 m ahead whose event says one line, typed into a dialogue
// box: the whole chain from the check key (or the talk button) to the typed line.
struct TalkScene {
    explicit TalkScene(TestWorld& w)
        : player(w.make("Player")),
          activate(player.addComponent<outrider::PlayerActivateEvent>()),
          chest(w.make("Chest")),
          event(chest.addComponent<engine::EventSequencer>()),
          box(w.make("DialogueBox")),
          text(box.addComponent<engine::Text>()),
          typer(box.addComponent<AnimateText>()) {
        player.addComponent<engine::CharacterController>();
        chest.setTag("TriggerEvent");
        chest.transform().setPosition({0.f, 0.f, 1.f});
        chest.addComponent<engine::BoxCollider>();
        event.steps = {line("Hello there")};
        chest.addComponent<engine::EventActivator>();
        typer.source = event;
        event.textAnimator = box;
    }
    GameObject& player;
    outrider::PlayerActivateEvent& activate;
    GameObject& chest;
    engine::EventSequencer& event;
    GameObject& box;
    engine::Text& text;
    AnimateText& typer;
};

// The check key that sets the event off starts the first line typing; it does not also
// count as the press that completes it.
TEST(AnimateText, TheCheckKeyThatStartsTheEventDoesNotCompleteItsFirstLine) {
    TestWorld w;
    TalkScene scene(w);
    auto& event = scene.event;
    auto& text = scene.text;
    auto& typer = scene.typer;
    w.step(2);

    w.tapKey("e");
    w.step();
    ASSERT_EQ(event.currentStep(), 0);
    EXPECT_TRUE(typer.begin);
    EXPECT_EQ(text.text, "");
    w.advance(1.0);
    EXPECT_EQ(text.text, "Hello there");
    w.tapKey("e");
    w.step();
    EXPECT_FALSE(event.isRunning());
}

// On a touch screen the Talk button stands in for the check key: shown exactly while the
// prompt is, its press starts the event (not completing the first line) and then completes and
// closes the line, as "e" would.
TEST(AnimateText, TheTalkButtonDoesWhatTheCheckKeyDoes) {
    TestWorld w;
    TalkScene scene(w);
    GameObject& player = scene.player;
    auto& activate = scene.activate;
    auto& event = scene.event;
    auto& text = scene.text;
    auto& typer = scene.typer;
    GameObject& talk = w.make("Talk");
    auto& button = talk.addComponent<engine::Button>();
    activate.talkButton = button;
    w.step(2);
    EXPECT_TRUE(activate.showUi);
    EXPECT_TRUE(talk.activeSelf());
    player.transform().setEulerAngles({0, 180, 0});  // looking away: no prompt, no button
    w.step();
    EXPECT_FALSE(talk.activeSelf());
    EXPECT_EQ(w.click(button), engine::ClickResult::Inactive);
    player.transform().setEulerAngles({0, 0, 0});
    w.step();
    ASSERT_TRUE(talk.activeSelf());

    ASSERT_EQ(w.click(button), engine::ClickResult::Clicked);
    w.step();
    ASSERT_EQ(event.currentStep(), 0);
    EXPECT_TRUE(typer.begin);
    EXPECT_EQ(text.text, "");
    w.step(3);
    ASSERT_EQ(w.click(button), engine::ClickResult::Clicked);  // shows the line whole
    w.step();
    EXPECT_EQ(text.text, "Hello there");
    EXPECT_TRUE(event.isRunning());
    ASSERT_EQ(w.click(button), engine::ClickResult::Clicked);  // and closes it
    w.step();
    EXPECT_FALSE(event.isRunning());

    w.engine().record<outrider::GlobalConditions>().freezeAll = true;
    w.step();
    EXPECT_FALSE(talk.activeSelf());
}

// Baga, reached only by name: the time scale back to 1 at once, typing stopped 1.5 s later.
TEST(AnimateText, BagaStopsTypingAfterOneAndAHalfSeconds) {
    Dialogue d({}, "A long line that takes a while");
    d.typer->delay = 1.f;
    d.w.engine().time().setTimeScale(0.5);
    d.w.step();
    ASSERT_TRUE(d.w.engine().sendMessage(d.typer->gameObject(), "Baga"));
    EXPECT_EQ(d.w.engine().time().timeScale(), 1.0);
    d.w.advance(1.45);
    EXPECT_TRUE(d.typer->begin);
    d.w.advance(0.1);
    EXPECT_FALSE(d.typer->begin);
}

}  // namespace
