#pragma once
// What the layout checks judge on each phone and tablet screen, shared by the check of the
// scenes' widgets and the check of what behaviours draw on the immediate-mode GUI pass: the
// screens, the safe-area and overlap tests, and text measured with the game's font as the
// client draws it.
#include <imgui.h>

#include <string>
#include <vector>

#include "client/ui/text_layout.h"
#include "platform/ui/rect.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace clienttest {

struct Screen {
    const char* name;
    int width, height;
};
// 16:9, 20:9 and 4:3 at 720p, 1080p and 1440p (768 and 1536 for 4:3).
extern const Screen kScreens[8];

// The smallest text a player is asked to read, in pixels of a 1080p screen.
inline constexpr float kSmallestReadText = 28.f;

std::string show(const engine::Rect& r);
std::string pathOf(const engine::GameObject& o);
// Whether `inner` lies in `outer`, give or take `slack` pixels.
bool inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 0.5f);
// Whether the rectangles share more than a rounding error of area (touching edges do not).
bool overlap(const engine::Rect& a, const engine::Rect& b);

// An on-screen control a player can see and press now.
struct VisibleControl {
    const engine::GameObject* object;
    engine::Rect rect;
};
// Every control (control_overlap.h) that is active, under no disabled canvas and laid out with
// a rectangle of its own, on the engine's UI screen as it is now.
std::vector<VisibleControl> visibleControls(engine::Engine& e);

// The game's UI font, built at the size the client builds it, for measuring text.
class GameFont {
public:
    GameFont();
    bool loaded() const { return font_ != nullptr; }
    // `text` at `pixels` laid out in `box` as the client lays it out.
    const client::ui::TextLayout& layout(float pixels, std::string_view text,
                                         const engine::Rect& box, engine::TextAnchor anchor,
                                         float wrapWidth);

private:
    ImFontAtlas atlas_;
    ImFont* font_ = nullptr;
    client::ui::TextLayout layout_;
};

// The rectangle the laid-out text covers (its ink, near enough: line boxes, not glyph outlines).
engine::Rect inkOf(const client::ui::TextLayout& layout);

// What is wrong with the engine's last GUI pass (gui.h) on its screen now: each screen-fixed
// command (GuiPlacement::Screen) that leaves the safe area or lies on a visible control, and
// each label, screen-fixed or tracking, whose text does not fit its rectangle or is smaller
// than a player can read. A label is placed by where its text lands; rectangles and textures by
// their own rectangle. Tints and covers are not judged.
std::vector<std::string> guiFaults(engine::Engine& e, GameFont& font);

}  // namespace clienttest
