/*
 * Cuts a string into lines in one forward scan, measuring each with the font, then sets their
 * origins in a second pass, because anchoring the block needs its final height. Trimming a
 * finished layout only shortens the views, so origins and widths stay as first computed. It finds
 * each line's place by pointer distance, so it must be given the same string storage that was laid
 * out.
 */
#include "client/ui/text_layout.h"

#include <algorithm>
#include <cfloat>

#include <imgui.h>

#include "client/ui/ui_layout.h"

namespace client::ui {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The byte after the UTF-8 character that starts at `s`.
const char* nextCharacter(const char* s, const char* end) {
    ++s;
    while (s < end && (static_cast<unsigned char>(*s) & 0xC0u) == 0x80u) ++s;
    return s;
}

float widthOf(const ImFont& font, float size, const char* begin, const char* end) {
    return font.CalcTextSizeA(size, FLT_MAX, 0.f, begin, end).x;
}

}  // namespace

void layoutText(const ImFont& font, float fontSize, std::string_view text, const engine::Rect& box,
                engine::TextAnchor anchor, float wrapWidth, TextLayout& out) {
    out.lines.clear();
    out.size = {0.f, 0.f};
    if (text.empty() || fontSize <= 0.f) return;

    // The wrap call takes a scale relative to the font's own size, not a pixel size.
    const float scale = fontSize / font.FontSize;
    const char* s = text.data();
    const char* const end = s + text.size();
    while (true) {
        const char* lineEnd = std::find(s, end, '\n');
        const char* cut = lineEnd;
        if (wrapWidth > 0.f && s < lineEnd) {
            cut = font.CalcWordWrapPositionA(scale, s, lineEnd, wrapWidth);
            // Without this step a cut at s would add empty lines forever.
            if (cut <= s) cut = nextCharacter(s, lineEnd);  // not even one character fits
        }
        const char* shownEnd = cut;
        // Only wrapped lines lose trailing blanks; a line ending at '\n' or at the end of the text
        // keeps them in its width.
        if (cut < lineEnd)
            while (shownEnd > s && isBlank(shownEnd[-1])) --shownEnd;
        const float width = widthOf(font, fontSize, s, shownEnd);
        out.lines.push_back(
            {std::string_view(s, static_cast<std::size_t>(shownEnd - s)), {0.f, 0.f}, width});
        out.size.x = std::max(out.size.x, width);

        if (cut < lineEnd) {  // wrapped: the next line starts at the next word
            s = cut;
            while (s < lineEnd && isBlank(*s)) ++s;
            // If only blanks remain before the newline, no extra line is made for them.
            if (s < lineEnd) continue;
        }
        // Testing after the push gives "a\n" two lines, the second empty.
        if (lineEnd == end) break;
        s = lineEnd + 1;
    }
    out.size.y = fontSize * static_cast<float>(out.lines.size());

    const glm::vec2 block = anchorBlock(box, out.size, anchor);
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        TextLine& line = out.lines[i];
        line.origin = {anchorLine(box, line.width, anchor),
                       block.y + fontSize * static_cast<float>(i)};
    }
}

void keepVisiblePart(TextLayout& layout, std::string_view text, std::size_t visibleBytes) {
    for (TextLine& line : layout.lines) {
        const auto offset = static_cast<std::size_t>(line.text.data() - text.data());
        // With 7 visible bytes, a line starting at byte 5 keeps 2 and one starting at 9 keeps
        // none; the comparison stops the unsigned subtraction from wrapping.
        const std::size_t shown = visibleBytes > offset ? visibleBytes - offset : 0;
        if (shown < line.text.size()) line.text = line.text.substr(0, shown);
    }
}

}  // namespace client::ui
