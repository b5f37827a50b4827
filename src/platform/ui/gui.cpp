/*
 * Collects one pass of immediate-mode drawing as a list of commands. Labels, textures and
 * rectangles each take a slot through next and fill it in. GuiPass clears the list, has the engine
 * run the pass, then lets finishPass move covers to the end. Slots are reused, so only the first
 * count_ entries belong to the pass.
 */
#include "platform/ui/gui.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {

void GuiStyle::describe(TypeInfo<GuiStyle>& t) {
    t.name("GuiStyle")
        .field("fontSize", &GuiStyle::fontSize)
        .field("textColor", &GuiStyle::textColor)
        .field("alignment", &GuiStyle::alignment)
        .field("wordWrap", &GuiStyle::wordWrap);
}

void Gui::setScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
}

GuiCommand& Gui::next(GuiCommandKind kind, const Rect& rect) {
    // A reused slot still holds its old contents, so each caller must write the text, style and
    // colour that next leaves alone.
    if (count_ == commands_.size()) commands_.emplace_back();
    GuiCommand& c = commands_[count_++];
    c.kind = kind;
    c.rect = rect;
    c.cover = false;
    c.placement = placement_;
    return c;
}

void Gui::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    GuiCommand& c = next(GuiCommandKind::Label, rect);
    c.text.assign(text);
    c.style = style;
    c.color = style.textColor;
}

void Gui::shadowedLabel(const Rect& rect, std::string_view text, int fontSize, glm::vec4 colour) {
    GuiStyle style;
    style.fontSize = fontSize;
    style.alignment = TextAnchor::MiddleCenter;
    // The shadow's offset is a sixteenth of the font size but at least 2: size 48 gives 3, size 14
    // gives 2.
    const float step = std::max(2.f, static_cast<float>(fontSize) / 16.f);
    style.textColor = {0.f, 0.f, 0.f, 0.75f * colour.a};
    label({rect.x + step, rect.y + step, rect.width, rect.height}, text, style);
    style.textColor = colour;
    label(rect, text, style);
}

void Gui::texture(const Rect& rect, std::string_view textureName, glm::vec4 tint) {
    GuiCommand& c = next(GuiCommandKind::Texture, rect);
    c.text.assign(textureName);
    c.style = {};
    c.color = tint;
}

void Gui::drawRect(const Rect& rect, glm::vec4 colour) {
    GuiCommand& c = next(GuiCommandKind::FilledRect, rect);
    c.text.clear();
    c.style = {};
    c.color = colour;
}

void Gui::drawCover(const Rect& rect, glm::vec4 colour) {
    drawRect(rect, colour);
    commands_[count_ - 1].cover = true;
    commands_[count_ - 1].placement = GuiPlacement::Tint;
}

void Gui::finishPass() {
    // A stable partition by rotation: no scratch storage, and covers are one or two a pass.
    auto end = commands_.begin() + static_cast<std::ptrdiff_t>(count_);
    auto firstCover =
        std::find_if(commands_.begin(), end, [](const GuiCommand& c) { return c.cover; });
    // Each turn moves the next run of plain commands ahead of the covers gathered so far, keeping
    // the order within both groups: P C1 P C2 P becomes P P C1 C2 P, then P P P C1 C2.
    for (auto at = firstCover; at != end;) {
        auto nextPlain = std::find_if(at, end, [](const GuiCommand& c) { return !c.cover; });
        if (nextPlain == end) break;
        auto runEnd = std::find_if(nextPlain, end, [](const GuiCommand& c) { return c.cover; });
        at = std::rotate(at, nextPlain, runEnd);
    }
}

float Gui::uiScale() const {
    // The smaller ratio keeps the whole reference layout on screen: 2400 x 1080 gives min(1.25, 1)
    // = 1.
    return std::min(static_cast<float>(width_) / kReferenceWidth,
                    static_cast<float>(height_) / kReferenceHeight);
}

Rect Gui::scaled(const Rect& reference) const {
    const float s = uiScale();
    return {reference.x * s, reference.y * s, reference.width * s, reference.height * s};
}

void GuiPass::afterLateUpdate(Engine& engine) {
    gui_.clear();
    engine.runGuiPass(gui_);
    gui_.finishPass();
}

}  // namespace engine
