/*
 * Types a dialogue line into a text widget in unscaled time and turns key presses into "finish the
 * line" or "end the step". StartAnimate resets the typing state; update then moves the byte offset
 * i through wordComplete, copying into showText until the end clears begin. That flag also decides
 * what a press means.
 */
#include "checkpoints/dialogue_text.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/packages/rpg/event_sequencer.h"
#include "platform/ui/graphic.h"

namespace outrider {

namespace {

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
int sequenceLength(unsigned char lead) {
    // The high bits of the lead byte give the length: 0xC3 & 0xE0 is 0xC0, so two bytes. A
    // continuation byte such as 0xA9 matches no mask and counts as 1, so typing still advances.
    if ((lead & 0xE0u) == 0xC0u) return 2;
    if ((lead & 0xF0u) == 0xE0u) return 3;
    if ((lead & 0xF8u) == 0xF0u) return 4;
    return 1;
}

// Content rule: without a text widget (its own or the object's) nothing is ever shown.
void checkAnimateText(const AnimateText& self, engine::RuleReport& report) {
    if (!self.textUI && !self.gameObject().getComponent<engine::Text>())
        report.problem("textUI", "not assigned, and '" + self.gameObject().name() +
                                     "' has no Text to type into");
    // Written as a negated comparison so that NaN is reported too.
    if (!(self.delay >= 0)) report.problem("delay", "must not be negative");
}

}  // namespace

// ---- AnimateText ----

void AnimateText::describe(engine::TypeInfo<AnimateText>& t) {
    t.name("AnimateText");
    t.field("source", &AnimateText::source);
    t.field("textUI", &AnimateText::textUI);
    t.field("delay", &AnimateText::delay);
    t.field("wordComplete", &AnimateText::wordComplete);
    t.method("StartAnimate", &AnimateText::StartAnimate);
    t.method("Baga", &AnimateText::Baga);
    t.rule(checkAnimateText);
}

void AnimateText::useOwnTextWhenUnset() {
    if (textUI) return;
    if (engine::Text* own = getComponent<engine::Text>()) textUI = *own;
}

void AnimateText::start() {
    useOwnTextWhenUnset();
    if (textUI) textUI->typedWhole = wordComplete;
    // The offset and showText are left alone, so a line set up before this call continues from
    // where it was.
    begin = true;
}

void AnimateText::StartAnimate(std::string strComplete) {
    useOwnTextWhenUnset();
    wordComplete = std::move(strComplete);
    if (textUI) textUI->typedWhole = wordComplete;  // laid out whole, so words keep their place
    showText.clear();
    i = 0;
    begin = true;
    startedInFrame_ = engine().time().frameCount();
}

bool AnimateText::pressedThisFrame() const {
    const engine::Input* in = engine().findService<engine::Input>();
    if (!in) return false;
    return in->getKeyDown("e") || in->getKeyDown("return") || in->getButtonDown("Fire1") ||
           in->getButtonDown("Jump");
}

void AnimateText::update() {
    if (!textUI) return;
    // Runs before the begin test, because a press on a finished line must still reach complete().
    if (pressedThisFrame() && engine().time().frameCount() != startedInFrame_) complete();
    if (!begin) return;
    // With delay 0.05 and frames of 0.02 s, three frames bring wait to 0.06 and the fourth types.
    if (wait >= delay) {
        typeNextCharacter();
        wait = 0.f;
        if (i >= static_cast<int>(wordComplete.size())) begin = false;
    } else {
        wait += engine().time().unscaledDeltaTime();
    }
    textUI->text = showText;
}

void AnimateText::typeNextCharacter() {
    const int size = static_cast<int>(wordComplete.size());
    if (i < 0 || i >= size) return;
    // Clamped to the bytes left, so a sequence cut off at the end of the string cannot push i past
    // size.
    const int length = std::min(
        sequenceLength(static_cast<unsigned char>(wordComplete[static_cast<std::size_t>(i)])),
        size - i);
    showText.append(wordComplete, static_cast<std::size_t>(i), static_cast<std::size_t>(length));
    i += length;
}

void AnimateText::complete() {
    if (begin) {
        showText = wordComplete;
        // Written here because update returns early once begin is false and would not copy
        // showText.
        textUI->text = showText;
        begin = false;
    } else if (source) {
        source->FinishDialogue();
    }
}

engine::Routine AnimateText::Baga() {
    engine().time().setTimeScale(1.0);
    co_await engine::wait(1.5f);
    begin = false;
}

// ---- TextDialogue ----

void TextDialogue::describe(engine::TypeInfo<TextDialogue>& t) {
    t.name("TextDialogue");
    t.field("textLine1", &TextDialogue::textLine1);
    t.field("textLine2", &TextDialogue::textLine2);
    t.field("textLine3", &TextDialogue::textLine3);
    t.field("textLine4", &TextDialogue::textLine4);
}

}  // namespace outrider
