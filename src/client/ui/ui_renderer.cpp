/*
 * Turns the engine's laid-out widgets and GUI commands into Dear ImGui draw-list primitives once
 * per frame. `build` works out the scale factors, refreshes the snapshot and then paints in
 * layers, so whatever is submitted later covers what came before. Rectangles pass through `Frame`
 * into display units before they reach the helpers that emit fans, rectangles and lines of text.
 * The snapshot, fan points and text layout are members reused from call to call, so their contents
 * hold only until the next refill. `render` is a separate step that hands finished draw data to
 * the context's GLES renderer.
 */
#include "client/ui/ui_renderer.h"

#include <cstdint>
#include <cstdio>

#include <imgui.h>

#include "client/ui/imgui_gles_renderer.h"
#include "client/ui/ui_context.h"
#include "client/ui/ui_layout.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_events.h"

namespace client {

using engine::Rect;

namespace {

// Space between a drop-down row's edges and its text, in canvas units.
constexpr float kRowTextInset = 10.f;
// The selected row of an open list is this much darker than the others.
constexpr glm::vec4 kSelectedRowTint{0.85f, 0.85f, 0.85f, 1.f};

// Dear ImGui clamps each channel to 0..1 while packing it into 8 bits, so a product of tints above
// 1 saturates instead of wrapping.
ImU32 packed(glm::vec4 c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}
ImVec2 im(glm::vec2 v) {
    return {v.x, v.y};
}
ImTextureID textureId(GLuint texture) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture));
}

// The state of the widget that `graphic` belongs to: the first live widget on its object or
// above it, the one that a press on the graphic reaches.
ui::WidgetLook lookOf(const engine::Graphic& graphic, const engine::Selectable* held) {
    // The walk starts at the graphic's own object and climbs through the parents, so the nearest
    // widget decides the look.
    for (const engine::Transform* t = &graphic.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components()) {
            const auto* widget = dynamic_cast<const engine::Selectable*>(c.get());
            // A widget that is switched off is passed over and the search goes on upward, whereas
            // one that is live but not interactable ends it as Disabled.
            if (!widget || !widget->isActiveAndEnabled()) continue;
            if (!widget->interactable) return ui::WidgetLook::Disabled;
            // `held` may be null when nothing is pressed; `widget` is not null here, so the
            // comparison is then simply false.
            if (widget->isPressed() || widget == held) return ui::WidgetLook::Pressed;
            return ui::WidgetLook::Normal;
        }
    return ui::WidgetLook::Normal;
}

// A triangle fan over `points` (display units), textured by mapping each point's place in
// `full` onto the texture, or plain with the font atlas's white pixel.
void addFan(ImDrawList& list, const std::vector<glm::vec2>& points, const Rect& full,
            GLuint texture, ImU32 colour) {
    // A fan needs its centre and two rim points to make one triangle. The size test also keeps the
    // texture mapping below from dividing by zero.
    if (points.size() < 3 || full.width <= 0.f || full.height <= 0.f) return;
    // Each rim point after the first closes one triangle: 6 points give 4 triangles and so 12
    // indices.
    const int triangles = static_cast<int>(points.size()) - 2;
    // The texture is set before space is reserved, because changing it can start a new draw
    // command and the reserved indices must be counted in the command that uses this texture.
    if (texture) list.PushTextureID(textureId(texture));
    list.PrimReserve(triangles * 3, static_cast<int>(points.size()));
    const unsigned int first = list._VtxCurrentIdx;  // after the reserve: it may start anew
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    // With `full` at (100, 50) and 200 by 100 in size, the point (200, 50) maps to (0.5, 0), so a
    // partial sweep cuts the picture without squeezing it.
    for (const glm::vec2 p : points)
        list.PrimWriteVtx(im(p), texture ? im((p - full.min()) / full.size()) : white, colour);
    // Triangle i joins the centre to rim points i and i + 1; the last one ends at index
    // `triangles` + 1, which is the last point written.
    for (int i = 1; i <= triangles; ++i) {
        list.PrimWriteIdx(static_cast<ImDrawIdx>(first));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(first + static_cast<unsigned int>(i)));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(first + static_cast<unsigned int>(i) + 1u));
    }
    if (texture) list.PopTextureID();
}

void addRect(ImDrawList& list, const Rect& r, GLuint texture, glm::vec2 uv0, glm::vec2 uv1,
             ImU32 colour) {
    if (r.width <= 0.f || r.height <= 0.f) return;
    const ImVec2 a{r.x, r.y};
    const ImVec2 b{r.xMax(), r.yMax()};
    if (texture)
        list.AddImage(textureId(texture), a, b, im(uv0), im(uv1), colour);
    else
        list.AddRectFilled(a, b, colour);
}

}  // namespace

// One frame's mapping from the engine's coordinates onto Dear ImGui's display.
struct UiRenderer::Frame {
    ImDrawList& list;
    glm::vec2 drawable;  // pixels
    glm::vec2 display;   // display units per drawable pixel
    glm::vec2 screen;    // the UI screen the widgets are laid out on, in its pixels

    // On a 2560 by 1440 drawable shown as 1280 by 720 display units, `display` is 0.5 on both
    // axes, so x = 100 becomes 50.
    Rect fromPixels(const Rect& r) const {
        return {r.x * display.x, r.y * display.y, r.width * display.x, r.height * display.y};
    }
    Rect fromLayout(const Rect& r) const {
        return fromPixels(ui::screenToDrawable(r, screen, drawable));
    }
    // Text has a single size, so only the vertical factor applies to it, even if the two axes
    // differ.
    float textSize(float fontSize, float canvasScale) const {
        return ui::textPixels(fontSize, canvasScale, screen, drawable) * display.y;
    }
};

UiRenderer::UiRenderer(UiContext& context,
                       std::shared_ptr<const engine::content::ContentIndex> content, Report report)
    : context_(context),
      textures_(std::move(content),
                report ? std::move(report) : Report([](const std::string& line) {
                    std::fprintf(stderr, "%s\n", line.c_str());
                })) {}

UiRenderer::~UiRenderer() = default;

void UiRenderer::build(const engine::Engine& engine, glm::ivec2 drawableSize) {
    // Both sizes are divisors below, so an empty drawable ends the frame here with nothing added
    // to the draw list.
    if (drawableSize.x <= 0 || drawableSize.y <= 0) return;
    const ImGuiIO& io = ImGui::GetIO();
    const glm::vec2 drawable(drawableSize);
    // If Dear ImGui has no usable display size yet, one display unit is taken as one pixel.
    const glm::vec2 display = io.DisplaySize.x > 0.f && io.DisplaySize.y > 0.f
                                  ? glm::vec2(io.DisplaySize.x, io.DisplaySize.y) / drawable
                                  : glm::vec2(1.f);
    const Frame frame{*ImGui::GetBackgroundDrawList(), drawable, display,
                      engine::uiScreenOf(engine).size};

    const auto* events = engine.findService<engine::UiEvents>();
    const engine::Selectable* held = events ? events->pressedWidget() : nullptr;
    // This has to come before the drawing calls: `drawGraphics` and the open-list loop both read
    // the snapshot it fills.
    snapshot_.take(engine);
    // The canvases, the GUI pass's drawing, the popups' canvases over it, the open lists, and
    // last the GUI's covers (the fader) over everything.
    const auto* pass = engine.findService<engine::GuiPass>();
    const std::span<const engine::GuiCommand> commands =
        pass ? pass->gui().commands() : std::span<const engine::GuiCommand>();
    drawGraphics(frame, held, false);
    for (const engine::GuiCommand& command : commands)
        if (!command.cover) drawCommand(frame, command);
    drawGraphics(frame, held, true);
    for (const engine::Dropdown* open : snapshot_.openLists()) drawOpenList(frame, *open);
    for (const engine::GuiCommand& command : commands)
        if (command.cover) drawCommand(frame, command);
}

void UiRenderer::drawGraphics(const Frame& frame, const engine::Selectable* held, bool overGui) {
    for (const engine::VisibleGraphic& shown : snapshot_.graphics()) {
        if (shown.overGui != overGui) continue;
        const engine::Graphic& graphic = *shown.graphic;
        glm::vec4 colour = graphic.color * ui::lookTint(lookOf(graphic, held));
        colour.a *= graphic.fadeAlpha();
        // Fully transparent graphics are skipped before their texture or font is looked up.
        if (colour.a <= 0.f) continue;
        if (const auto* image = dynamic_cast<const engine::Image*>(&graphic))
            drawImage(frame, *image, shown.rect, colour);
        else if (const auto* text = dynamic_cast<const engine::Text*>(&graphic))
            drawText(frame, *text, shown.rect, shown.scale, colour);
    }
}

void UiRenderer::render(ImDrawData* data, glm::ivec2 drawableSize) {
    if (data) context_.renderer().render(*data, drawableSize);
}

void UiRenderer::drawImage(const Frame& frame, const engine::Image& image, const Rect& rect,
                           glm::vec4 colour) {
    const GLuint texture = textures_.find(image.sprite);
    const ImU32 packedColour = packed(colour);
    const Rect full = frame.fromLayout(rect);
    // The fan is cut in display units and textured against the full rectangle, so the sweep
    // uncovers the picture in place.
    if (image.type == engine::ImageType::Filled &&
        image.fillMethod == engine::FillMethod::Radial360) {
        ui::radialFillFan(full, image.fillAmount(), fan_);
        addFan(frame.list, fan_, full, texture, packedColour);
        return;
    }
    // Horizontal and vertical fills show the part of the picture that the fill leaves, not
    // the whole picture squeezed into it.
    const Rect shown = image.filledRect(rect);
    glm::vec2 uv0{0.f, 0.f};
    glm::vec2 uv1{1.f, 1.f};
    // Texture coordinates are fractions of the unfilled rectangle. For a rect 200 wide at x = 100,
    // a shown part 50 wide at x = 250 gets u from 0.75 to 1. An empty rect keeps the whole range,
    // which avoids a division by zero.
    if (rect.width > 0.f && rect.height > 0.f) {
        uv0 = (shown.min() - rect.min()) / rect.size();
        uv1 = (shown.min() + shown.size() - rect.min()) / rect.size();
    }
    addRect(frame.list, frame.fromLayout(shown), texture, uv0, uv1, packedColour);
}

void UiRenderer::drawText(const Frame& frame, const engine::Text& text, const Rect& rect,
                          float canvasScale, glm::vec4 colour) {
    const Rect box = frame.fromLayout(rect);
    const float size = frame.textSize(static_cast<float>(text.fontSize), canvasScale);
    // While text is being typed out, the whole string is laid out and only the part reached so far
    // is drawn, so line breaks and alignment don't shift as it grows. With "Hello world" as the
    // whole and "Hello" as the text, 5 bytes show. If the text is not a prefix of the whole, it is
    // laid out by itself.
    if (!text.typedWhole.empty() && text.typedWhole.starts_with(text.text)) {
        drawLines(frame.list, size, text.typedWhole, box, text.alignment, box.width, colour,
                  text.text.size());
        return;
    }
    drawLines(frame.list, size, text.text, box, text.alignment, box.width, colour);
}

void UiRenderer::drawOpenList(const Frame& frame, const engine::Dropdown& dropdown) {
    const engine::Image* background = dropdown.targetGraphic.get();
    const engine::Text* style = dropdown.itemText.get();
    // The item label's style comes first, then the caption's, then the local fallback, so `style`
    // is never null in the loop.
    if (!style) style = dropdown.captionText.get();
    engine::Text fallback;  // a list made in code: the usual row label, left and centred down
    fallback.alignment = engine::TextAnchor::MiddleLeft;
    if (!style) style = &fallback;

    const glm::vec4 rowColour = background ? background->color : glm::vec4(1.f);
    const GLuint texture = background ? textures_.find(background->sprite) : 0;
    const auto& options = dropdown.options();
    const float scale = engine::canvasScaleOf(dropdown.gameObject());
    const float inset = kRowTextInset * scale;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const int index = static_cast<int>(i);
        const Rect row = dropdown.itemRect(index);
        const glm::vec4 colour =
            index == dropdown.value() ? rowColour * kSelectedRowTint : rowColour;
        addRect(frame.list, frame.fromLayout(row), texture, {0.f, 0.f}, {1.f, 1.f}, packed(colour));
        // The inset comes off both sides: at scale 2 it is 20, so a row 300 wide leaves 260 for
        // its label.
        const Rect label{row.x + inset, row.y, row.width - 2.f * inset, row.height};
        // A wrap width of 0 keeps each option from wrapping at the row's width.
        drawLines(frame.list, frame.textSize(static_cast<float>(style->fontSize), scale),
                  options[i], frame.fromLayout(label), style->alignment, 0.f, style->color);
    }
}

void UiRenderer::drawCommand(const Frame& frame, const engine::GuiCommand& command) {
    // Command rectangles are already in drawable pixels, so they skip the screen mapping and the
    // canvas factor that widgets go through.
    const Rect box = frame.fromPixels(command.rect);
    switch (command.kind) {
        case engine::GuiCommandKind::Label: {
            const engine::GuiStyle& style = command.style;
            drawLines(frame.list, static_cast<float>(style.fontSize) * frame.display.y,
                      command.text, box, style.alignment, style.wordWrap ? box.width : 0.f,
                      style.textColor);
            break;
        }
        case engine::GuiCommandKind::Texture:
            // For this kind of command, `text` holds the picture's content name rather than words
            // to show.
            addRect(frame.list, box, textures_.find(command.text), {0.f, 0.f}, {1.f, 1.f},
                    packed(command.color));
            break;
        case engine::GuiCommandKind::FilledRect:
            addRect(frame.list, box, 0, {0.f, 0.f}, {1.f, 1.f}, packed(command.color));
            break;
    }
}

void UiRenderer::drawLines(ImDrawList& list, float size, std::string_view text, const Rect& box,
                           engine::TextAnchor anchor, float wrapWidth, glm::vec4 colour,
                           std::size_t visibleBytes) {
    if (text.empty() || size <= 0.f || colour.a <= 0.f) return;
    const ImFont& font = context_.fontFor(size, text);
    // `layout_` is overwritten on each call, so its lines are drawn before this function returns.
    ui::layoutText(font, size, text, box, anchor, wrapWidth, layout_);
    // Trimming comes after layout so the remaining text keeps its place. The default
    // `visibleBytes` is npos, which is never below the text's size, so ordinary text is not
    // trimmed.
    if (visibleBytes < text.size()) ui::keepVisiblePart(layout_, text, visibleBytes);
    const ImU32 packedColour = packed(colour);
    for (const ui::TextLine& line : layout_.lines)
        if (!line.text.empty())
            list.AddText(&font, size, im(line.origin), packedColour, line.text.data(),
                         line.text.data() + line.text.size());
}

}  // namespace client
