/*
 * Registers each of the four dialogue lines with the type description under a string equal to its
 * member's name.
 */
#include "checkpoints/text_dialogue.h"

namespace outrider {

void TextDialogue::describe(engine::TypeInfo<TextDialogue>& t) {
    t.name("TextDialogue");
    t.field("textLine1", &TextDialogue::textLine1);
    t.field("textLine2", &TextDialogue::textLine2);
    t.field("textLine3", &TextDialogue::textLine3);
    t.field("textLine4", &TextDialogue::textLine4);
}

}  // namespace outrider
