/*
 * Judges whether what the immediate GUI draws fits the screen the engine runs on. guiFaults takes
 * the commands of the GUI pass, measures their text through GameFont, and holds the resulting
 * rectangles against the safe area and against the controls that visibleControls finds in the
 * scenes. Each fault comes back as a line of text naming the command and its numbers, so an empty
 * list means none was found.
 */
#include "screen_fit.h"

#include <algorithm>
#include <sstream>

#include "client/ui/ui_context.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/control_overlap.h"
#include "platform/ui/gui.h"

namespace clienttest {

using engine::GameObject;
using engine::Rect;

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const char* kindName(engine::GuiCommandKind kind) {
    switch (kind) {
        case engine::GuiCommandKind::Label:
            return "label";
        case engine::GuiCommandKind::Texture:
            return "texture";
        case engine::GuiCommandKind::FilledRect:
            return "rectangle";
    }
    return "command";
}

// "label '[e] Check' (x, y, w x h)", "texture 'textures/status-frame' (...)", "rectangle (...)".
std::string describe(const engine::GuiCommand& c) {
    std::string out = kindName(c.kind);
    if (!c.text.empty()) out += " '" + c.text + "'";
    return out + " " + show(c.rect);
}

// Climbs from the object itself to its root. An enabled canvas does not end the climb, since a
// disabled one further up counts as well.
bool underDisabledCanvas(const GameObject& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (const auto* canvas = t->gameObject().getComponent<engine::Canvas>();
            canvas && !canvas->enabled())
            return true;
    return false;
}

}  // namespace

// The ratio gives the width from the height: 20:9 at 720 is 720 * 20 / 9 = 1600.
const Screen kScreens[8] = {
    {"16:9 720p", 1280, 720}, {"16:9 1080p", 1920, 1080}, {"16:9 1440p", 2560, 1440},
    {"20:9 720p", 1600, 720}, {"20:9 1080p", 2400, 1080}, {"20:9 1440p", 3200, 1440},
    {"4:3 768p", 1024, 768},  {"4:3 1536p", 2048, 1536},
};

std::string show(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

// Recurses to the root first, so names read from the top down, as in "Canvas/Panel/Button"; a root
// gives its bare name.
std::string pathOf(const GameObject& o) {
    const engine::Transform* parent = o.transform().parent();
    return parent ? pathOf(parent->gameObject()) + "/" + o.name() : o.name();
}

bool inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
}

// The shared width and height are negative when the rectangles lie apart and 0 when they only
// touch. Both must pass the rounding margin: spans 0..100 and 100..150 do not overlap, 0..100 and
// 99..150 share 1.
bool overlap(const Rect& a, const Rect& b) {
    constexpr float kRounding = 0.01f;
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > kRounding && h > kRounding;
}

// The result points at the engine's own objects, so it must not outlive them.
std::vector<VisibleControl> visibleControls(engine::Engine& e) {
    std::vector<VisibleControl> out;
    for (GameObject* root : e.sceneRoots())
        for (const engine::Transform* t : root->getComponentsInChildren<engine::Transform>()) {
            const GameObject& o = t->gameObject();
            if (!engine::isControl(o) || !o.getComponent<engine::RectTransform>() ||
                !o.getComponentInParent<engine::Canvas>() || underDisabledCanvas(o))
                continue;
            const Rect r = engine::screenRectOf(o);
            if (r.width > 0 && r.height > 0) out.push_back({&o, r});
        }
    return out;
}

GameFont::GameFont() {
    font_ = atlas_.AddFontFromFileTTF(kFont, client::UiContext::kUiFontPixels);
    // A null font_ marks failure, whether the file gave no font or the atlas did not build.
    if (font_ && !atlas_.Build()) font_ = nullptr;
}

// Needs a non-null font_. The result is the one layout_ member, overwritten by the next call, so
// finish with it before asking for another.
const client::ui::TextLayout& GameFont::layout(float pixels, std::string_view text, const Rect& box,
                                               engine::TextAnchor anchor, float wrapWidth) {
    client::ui::layoutText(*font_, pixels, text, box, anchor, wrapWidth, layout_);
    return layout_;
}

// Alignment can start each line at a different x, so the left edge is the smallest of them: lines
// at 40 and 10 give 10. The top is the first line's.
Rect inkOf(const client::ui::TextLayout& layout) {
    if (layout.lines.empty()) return {};
    float left = layout.lines.front().origin.x;
    for (const client::ui::TextLine& line : layout.lines) left = std::min(left, line.origin.x);
    return {left, layout.lines.front().origin.y, layout.size.x, layout.size.y};
}

std::vector<std::string> guiFaults(engine::Engine& e, GameFont& font) {
    std::vector<std::string> out;
    // A missing pass is reported as a fault, so that it cannot look like a GUI without faults.
    const engine::GuiPass* pass = e.findService<engine::GuiPass>();
    if (!pass) return {"no GUI pass"};
    const engine::UiScreen ui = engine::uiScreenOf(e);
    // The widgets' measure: reference pixels at the scale of a canvas laid out in the safe area.
    const float readable =
        kSmallestReadText * std::min(ui.safeArea.width / engine::kReferenceWidth,
                                     ui.safeArea.height / engine::kReferenceHeight);
    // Gathered once, as nothing in the loop runs a frame that could move them.
    const std::vector<VisibleControl> controls = visibleControls(e);

    for (const engine::GuiCommand& c : pass->gui().commands()) {
        if (c.placement == engine::GuiPlacement::Tint || c.cover) continue;
        const bool fixed = c.placement == engine::GuiPlacement::Screen;
        Rect where = c.rect;
        if (c.kind == engine::GuiCommandKind::Label) {
            if (c.text.empty() || c.style.textColor.a <= 0.f) continue;
            const float size = static_cast<float>(c.style.fontSize);
            const client::ui::TextLayout& laid = font.layout(
                size, c.text, c.rect, c.style.alignment, c.style.wordWrap ? c.rect.width : 0.f);
            where = inkOf(laid);
            // Half a pixel is allowed for rounding: a box 100 wide takes text up to 100.5.
            if (laid.size.x > c.rect.width + 0.5f || laid.size.y > c.rect.height + 0.5f) {
                std::ostringstream s;
                s << "text does not fit: " << describe(c) << " at " << size << " px needs "
                  << laid.size.x << " x " << laid.size.y;
                out.push_back(s.str());
            }
            // This and the fit check above also cover labels that are not fixed to the screen;
            // only the position checks below leave those out.
            if (size < readable - 0.5f) {
                std::ostringstream s;
                s << "text too small to read: " << describe(c) << " at " << size << " px, under "
                  << readable << " px";
                out.push_back(s.str());
            }
        } else if (c.color.a <= 0.f || c.rect.width <= 0.f || c.rect.height <= 0.f) {
            continue;
        }
        // Where something that moves lands is not the layout's to judge.
        if (!fixed) continue;
        // For a label this is the measured text, not its box, so a box may reach past the safe
        // area while its text stays within.
        if (!inside(where, ui.safeArea))
            out.push_back("outside the safe area " + show(ui.safeArea) + ": " + describe(c) +
                          (c.kind == engine::GuiCommandKind::Label ? ", its text at " + show(where)
                                                                   : std::string()));
        // One fault for each control met, so a command lying over two controls is listed twice.
        for (const VisibleControl& control : controls)
            if (overlap(where, control.rect))
                out.push_back("on a control: " + describe(c) + " meets " + pathOf(*control.object) +
                              " " + show(control.rect));
    }
    return out;
}

}  // namespace clienttest
