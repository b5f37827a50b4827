#pragma once
// Dialogue text: the page record that dialogue and quest content keeps its lines in, and the
// component that types a line onto the screen.
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"

namespace engine {
class EventSequencer;
class Text;
}  // namespace engine

namespace outrider {

// TextDialogue: a page of dialogue of up to four lines, a plain record that dialogue and quest
// components keep in lists.
struct TextDialogue {
    std::string textLine1;
    std::string textLine2;
    std::string textLine3;
    std::string textLine4;

    static void describe(engine::TypeInfo<TextDialogue>& t);
    friend bool operator==(const TextDialogue&, const TextDialogue&) = default;
};

// AnimateText: types a dialogue line into a text widget one character a `delay` apart, in real
// (unscaled) time, so a line goes on typing while the game is paused by the time scale. A
// press of "e", Return, "Fire1" or "Jump" while it types shows the whole line at once; a press
// once the line is complete tells the event sequencer `source` that the dialogue step is done.
// The sequencer starts each line with the message "StartAnimate" and the line's text.
//
// At most one character is added per frame, and a frame that adds one does not count toward
// the next. A character is one UTF-8 sequence, never a part of one. The press that starts a
// line (the check key that set the event off, in the same frame) does not count as a press
// on that line.
class AnimateText : public engine::Behaviour {
public:
    // The sequence to tell when the reader is done.
    engine::Ref<engine::EventSequencer> source;
    // Where the text is written; falls back to a Text on the same object.
    engine::Ref<engine::Text> textUI;
    // Runtime state: real seconds gathered toward the next character.
    float wait = 0.f;
    // Real seconds per character.
    float delay = 0.05f;
    // Runtime state: typing in progress.
    bool begin = false;
    // The full line.
    std::string wordComplete;
    // Runtime state: the part typed so far.
    std::string showText;
    // Runtime state: where the next character starts in `wordComplete` (a byte offset).
    int i = 0;

    void start() override;
    void update() override;

    // Begins typing `strComplete` from its first character.
    void StartAnimate(std::string strComplete);

    static void describe(engine::TypeInfo<AnimateText>& t);

private:
    // Reached by name only ("Baga"): sets the time scale to 1, waits 1.5 s and stops typing.
    engine::Routine Baga();
    void useOwnTextWhenUnset();
    bool pressedThisFrame() const;
    // The press step: completes a line being typed, or closes the step of a complete one.
    void complete();
    void typeNextCharacter();

    // Runtime state: the frame in which the current line was started (a press in that frame
    // belongs to whatever started it).
    std::uint64_t startedInFrame_ = 0;
};

}  // namespace outrider
