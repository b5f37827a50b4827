#pragma once
// The immediate-mode GUI: behaviours draw labels, textures and plain rectangles in their
// `onGUI(Gui&)` hook, and each call appends one command to a draw list that the client
// renders (and tests read) in order, later commands on top.
//
// Coordinates are window pixels from the top-left corner, x right, y down; `screenWidth()`
// and `screenHeight()` are the window's size as the game sees it (the client sets it; 1920 x
// 1080 until then). Game code places things relative to them, for instance a prompt at
// (screenWidth() / 2 - 50, screenHeight() - 65).
//
// `GuiPass` is the service that runs the pass after every `lateUpdate` (frame phase 6): it
// clears the list, then calls `onGUI` on every live behaviour that has one.
//
// A warm draw list allocates nothing: cleared commands keep their storage for the next pass.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/service.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

namespace engine {

// How a label is drawn; a scene field of the behaviours that draw text.
struct GuiStyle {
    int fontSize = 14;  // window pixels
    glm::vec4 textColor{1.f, 1.f, 1.f, 1.f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;

    static void describe(TypeInfo<GuiStyle>& t);
    friend bool operator==(const GuiStyle&, const GuiStyle&) = default;
};

enum class GuiCommandKind { Label, Texture, FilledRect };

// What a command is to the player, for the layout checks (the client draws every kind alike).
enum class GuiPlacement {
    // Fixed on the screen and read by the player (a prompt, the status box, a banner): it must
    // stay in the safe area, keep off the on-screen controls and fit its text. The default.
    Screen,
    // Follows something that moves (a sign over a person in the world, a marker on the map):
    // where it lands changes from frame to frame.
    Tracking,
    // A tint with nothing to read (a red edge, a dimmed band behind a banner): it may run to
    // the screen's edges and over the controls.
    Tint,
};

struct GuiCommand {
    GuiCommandKind kind = GuiCommandKind::Label;
    Rect rect;
    std::string text;  // Label: the text; Texture: the texture's name; FilledRect: empty
    GuiStyle style;    // Label only
    glm::vec4 color{1.f, 1.f, 1.f, 1.f};  // Texture: the tint; FilledRect: the colour
    bool cover = false;                   // drawn over everything else of the pass (Gui::drawCover)
    GuiPlacement placement = GuiPlacement::Screen;
};

class Gui {
public:
    // While it lives, the commands drawn are marked `placement`; then the marking before it
    // holds again. A behaviour opens one around what it draws that is not screen-fixed.
    class Placing {
    public:
        Placing(Gui& gui, GuiPlacement placement) : gui_(gui), before_(gui.placement_) {
            gui.placement_ = placement;
        }
        ~Placing() { gui_.placement_ = before_; }
        Placing(const Placing&) = delete;
        Placing& operator=(const Placing&) = delete;

    private:
        Gui& gui_;
        GuiPlacement before_;
    };

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // Sizes of 0 or less are ignored.
    void setScreenSize(int width, int height);

    void label(const Rect& rect, std::string_view text, const GuiStyle& style = {});
    // `text` centred in `rect` with a dark copy a step down and to the right under it, so it
    // reads over sky and grass alike (world labels, the clock's notices).
    void shadowedLabel(const Rect& rect, std::string_view text, int fontSize, glm::vec4 colour);
    // `textureName` stretched over `rect`, tinted (its alpha fades it).
    void texture(const Rect& rect, std::string_view textureName,
                 glm::vec4 tint = {1.f, 1.f, 1.f, 1.f});
    void drawRect(const Rect& rect, glm::vec4 colour);
    // A rectangle that lies over everything else drawn in the pass, whichever behaviour ran
    // first: a screen cover such as the fader's, which everything on screen fades under.
    void drawCover(const Rect& rect, glm::vec4 colour);
    // Moves the covers behind every other command, keeping the order within each group; the
    // GUI pass calls it when every behaviour has drawn.
    void finishPass();

    // Window pixels per pixel of the 1920 x 1080 reference screen, one factor for both axes:
    // the height's ratio, or the width's on a screen narrower than 16:9, so what is laid out
    // in reference pixels keeps its shape and stays on screen at every size.
    float uiScale() const;
    // Window pixels per pixel of the reference screen's height alone: for drawing that keeps
    // its size against the HUD's height on wide and narrow screens alike (world labels, the
    // clock's banners, the minimap's overlay, combat feedback).
    float heightScale() const { return static_cast<float>(height_) / kReferenceHeight; }
    // `reference` (reference pixels from the top-left corner) in window pixels at uiScale().
    Rect scaled(const Rect& reference) const;

    // This pass's commands, in drawing order.
    std::span<const GuiCommand> commands() const { return {commands_.data(), count_}; }
    void clear() {
        count_ = 0;
        placement_ = GuiPlacement::Screen;
    }

private:
    GuiCommand& next(GuiCommandKind kind, const Rect& rect);

    std::vector<GuiCommand> commands_;
    std::size_t count_ = 0;
    GuiPlacement placement_ = GuiPlacement::Screen;
    int width_ = static_cast<int>(kReferenceWidth);
    int height_ = static_cast<int>(kReferenceHeight);
};

class GuiPass : public Service {
public:
    void afterLateUpdate(Engine& engine) override;
    Gui& gui() { return gui_; }
    const Gui& gui() const { return gui_; }

private:
    Gui gui_;
};

}  // namespace engine
