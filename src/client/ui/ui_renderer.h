#pragma once
// Draws the game's UI each frame: the retained widgets of every live canvas, then the
// immediate-mode GUI pass's commands, into Dear ImGui's background draw list, and that draw
// data with our GLES renderer.
//
// Between ImGui::NewFrame and ImGui::Render the frame loop calls `build`; after Render,
// `render(ImGui::GetDrawData(), ...)`. Background-list drawing sits under any Dear ImGui
// window, so the developer overlay stays on top of the game's UI.
//
// What `build` draws, in order (later on top):
//   - each visible graphic of `UiSnapshot` (back to front) on the canvases not marked `overGui`,
//     at the rectangle the pointer pass hit-tests (ui_layout.h):
//       Image: a plain colour rectangle, or its sprite tinted by the colour; a Filled image
//         shows the part its fill amount leaves (radial fills are cut here, as a fan);
//       Text: its font size follows the screen's height; it wraps at its rectangle's width,
//         breaks at '\n', and each line sits by the alignment;
//     the colour's alpha times the graphic's fade alpha (a toggle's checkmark). A graphic
//     that belongs to a widget (the first live button, toggle or drop-down on its object or
//     above it, the one a press on it reaches) shows the widget's state: dimmed while not
//     interactable, darker while held down;
//   - the GUI pass's labels, textures and rectangles, in window (drawable) pixels, except its
//     covers;
//   - the graphics of the canvases marked `overGui` (the popups, with their dim), the same way;
//   - open drop-down lists: one row per option where the pointer pass hit-tests it
//     (Dropdown::itemRect), in the drop-down's own colour, the selected row darker, the
//     option text styled like the list's item label (else the caption);
//   - the GUI pass's covers (the screen fader), over everything.
// Sprites and GUI textures are image assets by content name (texture_cache.h); one that
// cannot be used is reported once and draws as its plain colour.
//
// Main thread; the GL context current and the UiContext alive for its whole life.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "client/ui/text_layout.h"
#include "client/ui/texture_cache.h"
#include "platform/ui/ui_snapshot.h"

struct ImDrawData;
struct ImDrawList;

namespace engine {
class Engine;
struct GuiCommand;
class Dropdown;
class Image;
class Selectable;
class Text;
namespace content {
class ContentIndex;
}
}  // namespace engine

namespace client {

class UiContext;

class UiRenderer {
public:
    using Report = ui::TextureCache::Report;

    // `content` finds sprite and texture files (null: every picture draws plain). `report`
    // gets one line per picture that cannot be used; empty writes them to stderr.
    UiRenderer(UiContext& context, std::shared_ptr<const engine::content::ContentIndex> content,
               Report report = {});
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Adds this frame's UI to ImGui::GetBackgroundDrawList(). `drawableSize` is in pixels,
    // the size the engine's UI was given (setUiScreenSize); Dear ImGui's display may be in
    // points, and the drawing is scaled onto it.
    void build(const engine::Engine& engine, glm::ivec2 drawableSize);
    // Draws `data` (ImGui::GetDrawData() after ImGui::Render) over the drawable.
    void render(ImDrawData* data, glm::ivec2 drawableSize);

private:
    struct Frame;
    // The snapshot's graphics of the canvases drawn under (or, with `overGui`, over) the GUI.
    void drawGraphics(const Frame& frame, const engine::Selectable* held, bool overGui);
    void drawImage(const Frame& frame, const engine::Image& image, const engine::Rect& rect,
                   glm::vec4 colour);
    void drawText(const Frame& frame, const engine::Text& text, const engine::Rect& rect,
                  float canvasScale, glm::vec4 colour);
    void drawOpenList(const Frame& frame, const engine::Dropdown& dropdown);
    void drawCommand(const Frame& frame, const engine::GuiCommand& command);
    // Lines of text laid out in `box` (display units), drawn at `size` display units; only
    // the first `visibleBytes` of `text` are drawn, each where the whole layout puts it.
    void drawLines(ImDrawList& list, float size, std::string_view text, const engine::Rect& box,
                   engine::TextAnchor anchor, float wrapWidth, glm::vec4 colour,
                   std::size_t visibleBytes = std::string_view::npos);

    UiContext& context_;
    ui::TextureCache textures_;
    engine::UiSnapshot snapshot_;
    ui::TextLayout layout_;
    std::vector<glm::vec2> fan_;
};

}  // namespace client
