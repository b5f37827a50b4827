/*
 * Draws a text sign with an optional caption at a point above a world object, in screen space.
 * onGUI passes a chain of early exits (time scale, player range, popup, camera, projection, fade,
 * inset views) and draws only if none applies. The projection supplies both the anchor pixel and
 * the distance that sets the opacity.
 */
#include "combat/world_label.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "mission/hud_popup_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/screen_projection.h"

namespace outrider {

namespace {

constexpr int kCaptionFontSize = 28;

}  // namespace

void WorldLabelC::describe(engine::TypeInfo<WorldLabelC>& t) {
    t.name("WorldLabelC")
        .field("text", &WorldLabelC::text)
        .field("caption", &WorldLabelC::caption)
        .field("color", &WorldLabelC::color)
        .field("height", &WorldLabelC::height)
        .field("maxDistance", &WorldLabelC::maxDistance)
        .field("fontSize", &WorldLabelC::fontSize)
        .field("playerWithin", &WorldLabelC::playerWithin);
}

// Full opacity up to 80% of maxDistance, then a linear fall to zero. With maxDistance 50 the fade
// starts at 40, and distance 45 gives (50 - 45) / (50 - 40) = 0.5.
float WorldLabelC::opacityAt(float distance) const {
    if (maxDistance <= 0.f || distance >= maxDistance) return 0.f;
    const float fadeFrom = 0.8f * maxDistance;
    return distance <= fadeFrom ? 1.f : (maxDistance - distance) / (maxDistance - fadeFrom);
}

// A playerWithin of zero or less lifts the condition, even with no player in the scene. The range
// is measured from the object itself, not from the raised anchor.
bool WorldLabelC::playerNear() const {
    if (playerWithin <= 0.f) return true;
    const engine::GameObject* player = engine().findWithTag("Player");
    return player &&
           glm::distance(player->transform().position(), transform().position()) <= playerWithin;
}

void WorldLabelC::onGUI(engine::Gui& gui) {
    if (engine().time().timeScale() < 0.5 || !playerNear()) return;
    // A popup (the quest offer, the briefing, the end of a level) has the screen.
    if (const HUD_PopupManager* hud = HUD_PopupManager::find(engine());
        hud && hud->popCanvasInUse())
        return;
    const engine::Camera* camera = engine::Camera::current(engine());
    if (!camera) return;
    const glm::vec2 screen{static_cast<float>(gui.screenWidth()),
                           static_cast<float>(gui.screenHeight())};
    const auto at = engine::worldToScreen(
        *camera, transform().position() + glm::vec3(0.f, height, 0.f), screen);
    if (!at) return;
    const float opacity = opacityAt(at->distance);
    if (opacity <= 0.f) return;
    // Over the minimap (or any inset view) the sign would cover the map, which marks the
    // giver itself.
    for (const engine::Camera* inset : engine::Camera::insets(engine())) {
        // Fractions of the screen: x and y are the corner, z and w the size. With x 0.75 and z
        // 0.25, a 1600-pixel width gives 1200 to 1600.
        const glm::vec4 r = inset->viewportRect;
        if (at->pixel.x >= r.x * screen.x && at->pixel.x <= (r.x + r.z) * screen.x &&
            at->pixel.y >= r.y * screen.y - fontSize * 2.f &&
            at->pixel.y <= (r.y + r.w) * screen.y + fontSize)
            return;
    }
    const engine::Gui::Placing tracking(gui, engine::GuiPlacement::Tracking);
    const float scale = gui.heightScale();
    // The floor of 1 keeps a tiny scale from rounding the font size to zero.
    const int big = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    const int small = std::max(1, static_cast<int>(std::lround(kCaptionFontSize * scale)));
    const float width = 420.f * scale;
    // The text stands on the anchor point; the caption hangs under it on a dark plate.
    const engine::Rect sign{at->pixel.x - width / 2, at->pixel.y - big * 1.1f, width, big * 1.1f};
    gui.shadowedLabel(sign, text, big, {color.r, color.g, color.b, color.a * opacity});
    if (caption.empty()) return;
    // Estimated from the caption's length, not measured: length 10 at size 28 gives (6.2 + 1.2) *
    // 28, about 207 pixels.
    const float plateWidth = (static_cast<float>(caption.size()) * 0.62f + 1.2f) * small;
    const engine::Rect plate{at->pixel.x - plateWidth / 2, at->pixel.y + 2.f * scale, plateWidth,
                             small * 1.45f};
    gui.drawRect(plate, {0.f, 0.f, 0.f, 0.55f * opacity});
    gui.shadowedLabel(plate, caption, small, {1.f, 1.f, 1.f, opacity});
}

}  // namespace outrider
