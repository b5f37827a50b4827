#pragma once
// Breaking text into lines and placing them in a box, measured with a Dear ImGui font. Needs a
// built font atlas but no GL, so it runs in tests without a display.
//
// Lines break at '\n'; with a wrap width they also break before a word that would cross it
// (a word longer than the whole width is cut where it has to be). Spaces at a wrapped break
// belong to neither line, so wrapped lines align on their visible text. Each line is then
// aligned on its own (ui_layout.h), and the block of lines is anchored in the box.
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

struct ImFont;

namespace client::ui {

struct TextLine {
    std::string_view text;  // a view into the text laid out
    glm::vec2 origin;       // top-left corner of the line
    float width = 0.f;
};

struct TextLayout {
    std::vector<TextLine> lines;
    glm::vec2 size{0.f, 0.f};  // of the whole block: the widest line, every line's height
};

// Lays `text` out at `fontSize` pixels in `box` by `anchor`. `wrapWidth` <= 0 wraps nothing.
// The views point into `text`, which must outlive the layout. Reuses `out`'s storage.
void layoutText(const ImFont& font, float fontSize, std::string_view text, const engine::Rect& box,
                engine::TextAnchor anchor, float wrapWidth, TextLayout& out);

// Keeps only the first `visibleBytes` of the text that `layout` was made of (`text`, whose
// views it holds): each line is cut where the visible part ends, and lines past it are left
// empty, while every line keeps its place. A line typed out so far then sits exactly where
// the whole line will.
void keepVisiblePart(TextLayout& layout, std::string_view text, std::size_t visibleBytes);

}  // namespace client::ui
