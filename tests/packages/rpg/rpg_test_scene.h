#pragma once
// A small scene for the event toolkit's tests: a sequencer on "Event", a dialogue box, and a
// receiver that records the scene calls and the lines it is handed.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/packages/rpg/event_sequencer.h"
#include "platform/ui/widget_event.h"

namespace rpgtest {

// Stands in for the text animator and for whatever a step's calls reach in a scene.
class Receiver : public engine::Behaviour {
public:
    std::vector<std::string> lines;  // StartAnimate
    std::vector<std::string> marks;  // Mark

    void StartAnimate(std::string line) { lines.push_back(std::move(line)); }
    void Mark(std::string what) { marks.push_back(std::move(what)); }

    static void describe(engine::TypeInfo<Receiver>& t) {
        t.name("Receiver")
            .method("StartAnimate", &Receiver::StartAnimate)
            .method("Mark", &Receiver::Mark);
    }
};

inline constexpr double kFrame = 1.0 / 60.0;

struct Scene {
    engine::Engine e;
    engine::GameObject& event = e.createObject("Event");
    engine::GameObject& box = e.createObject("DialogueBox");
    engine::GameObject& text = e.createObject("Text");
    engine::EventSequencer& seq = event.addComponent<engine::EventSequencer>();
    Receiver& receiver = text.addComponent<Receiver>();

    Scene() {
        box.setActive(false);
        seq.dialogueBox = box;
        seq.textAnimator = text;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) e.runFrame(kFrame);
    }
    // A scene call of the receiver's Mark with `what`.
    engine::PersistentCall mark(const std::string& what) {
        engine::PersistentCall c;
        c.target = text;
        c.component = "Receiver";
        c.method = "Mark";
        c.stringArgument = what;
        return c;
    }
    // A scene call of the sequencer's own method (NextEvent, Begin...).
    engine::PersistentCall self(const std::string& method) {
        engine::PersistentCall c;
        c.target = event;
        c.component = "EventSequencer";
        c.method = method;
        return c;
    }
    std::size_t errors() {
        std::size_t n = 0;
        for (const auto& l : e.log().lines()) n += l.level == engine::LogLevel::Error ? 1 : 0;
        return n;
    }
};

inline engine::EventStep dialogue(std::string line) {
    engine::EventStep s;
    s.kind = engine::EventStepKind::Dialogue;
    s.text = std::move(line);
    return s;
}
inline engine::EventStep waitFor(float seconds) {
    engine::EventStep s;
    s.kind = engine::EventStepKind::Wait;
    s.seconds = seconds;
    return s;
}
inline engine::EventStep call(std::vector<engine::PersistentCall> calls, bool await = false) {
    engine::EventStep s;
    s.kind = await ? engine::EventStepKind::CallAndAwait : engine::EventStepKind::Call;
    s.calls = std::move(calls);
    return s;
}
inline engine::EventStep setActive(engine::GameObject& target, bool state) {
    engine::EventStep s;
    s.kind = engine::EventStepKind::SetActive;
    s.target = target;
    s.state = state;
    return s;
}

}  // namespace rpgtest
