/*
 * Records immediate-mode drawing calls as commands in a list that is refilled on each pass. Slots
 * are reused with their old contents, so a drawing call must overwrite each field of the slot that
 * next hands it.
 */
#include "platform/ui/gui.h"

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
    // The list grows only when a pass needs more slots than it has. Growth can move the commands,
    // so the returned reference is good only until the following call.
    if (count_ == commands_.size()) commands_.emplace_back();
    GuiCommand& c = commands_[count_++];
    c.kind = kind;
    c.rect = rect;
    return c;
}

void Gui::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    GuiCommand& c = next(GuiCommandKind::Label, rect);
    c.text.assign(text);
    c.style = style;
    c.color = style.textColor;
}

void Gui::texture(const Rect& rect, std::string_view textureName, glm::vec4 tint) {
    GuiCommand& c = next(GuiCommandKind::Texture, rect);
    c.text.assign(textureName);
    // Clears the style an earlier label may have left in this slot.
    c.style = {};
    c.color = tint;
}

void Gui::drawRect(const Rect& rect, glm::vec4 colour) {
    GuiCommand& c = next(GuiCommandKind::FilledRect, rect);
    c.text.clear();
    c.style = {};
    c.color = colour;
}

void GuiPass::afterLateUpdate(Engine& engine) {
    gui_.clear();
    engine.runGuiPass(gui_);
}

}  // namespace engine
