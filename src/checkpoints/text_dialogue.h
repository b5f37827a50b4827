#pragma once
// TextDialogue: a page of dialogue of up to four lines, a plain record that dialogue and quest
// components keep in lists.
#include <string>

#include "platform/core/type_info.h"

namespace outrider {

struct TextDialogue {
    std::string textLine1;
    std::string textLine2;
    std::string textLine3;
    std::string textLine4;

    static void describe(engine::TypeInfo<TextDialogue>& t);
    friend bool operator==(const TextDialogue&, const TextDialogue&) = default;
};

}  // namespace outrider
