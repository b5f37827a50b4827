/*
 * Draws what lies over the minimap's picture. On each GUI pass onGUI takes the inset camera's
 * viewport as the map's rectangle, projects world positions to window pixels and appends
 * rectangles and labels to the draw list. The order of the calls is the layering: markers first,
 * then the player's arrow, then the frame and its north badge. Sizes in reference pixels are
 * multiplied by the GUI's height scale, and nothing is kept from one pass to the next.
 */
#include "platform/ui/minimap_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/screen_projection.h"
#include "platform/ui/minimap_marker.h"

namespace engine {

namespace {

constexpr glm::vec4 kShadow{0.f, 0.f, 0.f, 0.7f};

// Fills the triangle a, b, c with horizontal strips `step` pixels high: the GUI draws
// rectangles only, and a few strips read as a smooth arrow at minimap sizes.
void fillTriangle(Gui& gui, std::array<glm::vec2, 3> p, float step, glm::vec4 colour) {
    const float top = std::min({p[0].y, p[1].y, p[2].y});
    const float bottom = std::max({p[0].y, p[1].y, p[2].y});
    for (float y = top; y < bottom; y += step) {
        // Each strip takes its width at its middle height, held to `bottom` for a cut-off last
        // strip: from 0 to 9 with a step of 4, strips start at 0, 4 and 8, are sampled at 2, 6 and
        // 9, and the last is 1 high.
        const float mid = std::min(y + step / 2, bottom);
        // The bounds start crossed, so a strip that meets no edge, or touches a single point,
        // fails the width test below and draws nothing.
        float left = 1e9f, right = -1e9f;
        for (int i = 0; i < 3; ++i) {
            const glm::vec2 a = p[i], b = p[(i + 1) % 3];
            // A level edge is skipped because the interpolation would divide by zero; the other
            // two edges end at its corners and give its span.
            if ((mid < std::min(a.y, b.y)) || (mid > std::max(a.y, b.y)) || a.y == b.y) continue;
            const float x = a.x + (mid - a.y) / (b.y - a.y) * (b.x - a.x);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (right > left) gui.drawRect({left, y, right - left, std::min(step, bottom - y)}, colour);
    }
}

}  // namespace

void MinimapOverlay::describe(TypeInfo<MinimapOverlay>& t) {
    t.name("MinimapOverlay")
        .field("playerTag", &MinimapOverlay::playerTag)
        .field("frameColor", &MinimapOverlay::frameColor)
        .field("frameWidth", &MinimapOverlay::frameWidth)
        .field("arrowColor", &MinimapOverlay::arrowColor)
        .field("arrowSize", &MinimapOverlay::arrowSize);
}

// The viewport is in fractions of the screen: {0.75, 0.05, 0.2, 0.3} on 1920 x 1080 becomes x
// 1440, y 54, width 384, height 324.
Rect MinimapOverlay::mapRect(const Camera& camera, glm::vec2 screen) {
    const glm::vec4 r = camera.viewportRect;
    return {r.x * screen.x, r.y * screen.y, r.z * screen.x, r.w * screen.y};
}

// The pixel may lie outside the map's rectangle; onGUI decides whether to drop or pin it.
std::optional<glm::vec2> MinimapOverlay::onMap(const Camera& camera, glm::vec3 world,
                                               glm::vec2 screen) const {
    const auto point = worldToScreen(camera, world, screen);
    if (!point) return std::nullopt;
    return point->pixel;
}

// `reach` is the offset from the centre in units of the inset half size, on the axis where it is
// larger; dividing by it brings that axis exactly to the rim and keeps the direction. In a 200 x
// 200 rect at the origin with margin 10, the point (280, 145) has offset (180, 45) and reach 2,
// and lands on (190, 122.5).
glm::vec2 MinimapOverlay::pinned(glm::vec2 point, const Rect& rect, float margin) {
    const glm::vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    // A margin larger than half the rect leaves a half size of 0; the 1e-3 floor below then avoids
    // a division by zero and the point ends up practically at the centre.
    const glm::vec2 half{std::max(rect.width / 2 - margin, 0.f),
                         std::max(rect.height / 2 - margin, 0.f)};
    const glm::vec2 offset = point - centre;
    const float reach = std::max(std::abs(offset.x) / std::max(half.x, 1e-3f),
                                 std::abs(offset.y) / std::max(half.y, 1e-3f));
    return reach <= 1.f ? point : centre + offset / reach;
}

// `direction` must have unit length, since it scales the shape. The tip lies 0.55 of the length
// ahead of `centre` and the base 0.45 behind: at length 34 that is 18.7 and 15.3 pixels, with a
// base 26.5 wide. The larger shadow goes first so that it shows only as a rim.
void MinimapOverlay::drawArrow(Gui& gui, glm::vec2 centre, glm::vec2 direction, float length,
                               glm::vec4 colour) {
    const glm::vec2 side{-direction.y, direction.x};
    auto triangle = [&](float grow) {
        const float l = length + 2 * grow, w = 0.78f * length + 2 * grow;
        return std::array<glm::vec2, 3>{centre + direction * (l * 0.55f),
                                        centre - direction * (l * 0.45f) + side * (w / 2),
                                        centre - direction * (l * 0.45f) - side * (w / 2)};
    };
    // Strips grow with the arrow, which bounds the number of rectangles, but are never thinner
    // than a pixel.
    const float step = std::max(1.f, length / 18.f);
    fillTriangle(gui, triangle(std::max(1.5f, length / 10.f)), step, kShadow);
    fillTriangle(gui, triangle(0.f), step, colour);
}

void MinimapOverlay::onGUI(Gui& gui) {
    const auto* camera = getComponent<Camera>();
    if (!camera || !camera->isActiveAndEnabled() || !camera->isInset()) return;
    const glm::vec2 screen{static_cast<float>(gui.screenWidth()),
                           static_cast<float>(gui.screenHeight())};
    const Rect map = mapRect(*camera, screen);
    if (map.width <= 0.f || map.height <= 0.f) return;
    const float scale = gui.heightScale();
    const auto inside = [&](glm::vec2 p) {
        return p.x >= map.x && p.x <= map.xMax() && p.y >= map.y && p.y <= map.yMax();
    };

    // The markers and the arrow move over the map; the frame and its badge stay put.
    std::optional<Gui::Placing> tracking(std::in_place, gui, GuiPlacement::Tracking);
    for (const MinimapMarker* marker : MinimapMarker::live(engine())) {
        auto at = onMap(*camera, marker->transform().position(), screen);
        if (!at) continue;
        const float size = marker->size * scale;
        if (!inside(*at)) {
            if (!marker->pinnedToEdge) continue;
            // The margin keeps the whole dot on the map: with size 24, frame width 6 and scale 1
            // it is 18, so the dot stops 6 pixels short of the edge and its 2-pixel shadow rim
            // fits between. Only markers off the map are pinned; one just inside may overhang the
            // edge.
            at = pinned(*at, map, size / 2 + frameWidth * scale);
        }
        const float edge = std::max(1.f, 2.f * scale);
        gui.drawRect(
            {at->x - size / 2 - edge, at->y - size / 2 - edge, size + 2 * edge, size + 2 * edge},
            kShadow);
        gui.drawRect({at->x - size / 2, at->y - size / 2, size, size}, marker->color);
        if (!marker->label.empty()) {
            GuiStyle style;
            // Rounded, and at least 1 so that a tiny dot still gets a valid font size; a 24-pixel
            // dot gets 20.
            style.fontSize = std::max(1, static_cast<int>(std::lround(size * 0.85f)));
            style.alignment = TextAnchor::MiddleCenter;
            style.textColor = {0.05f, 0.05f, 0.05f, 1.f};
            gui.label({at->x - size / 2, at->y - size / 2, size, size}, marker->label, style);
        }
    }

    if (const GameObject* player = engine().findWithTag(playerTag)) {
        const glm::vec3 position = player->transform().position();
        const auto at = onMap(*camera, position, screen);
        // Projecting a second point two units ahead gives the facing as the map shows it, without
        // assuming how the camera is turned. If both fall on nearly the same pixel there is no
        // direction to normalise, and the arrow points up.
        const auto ahead = onMap(*camera, position + player->transform().forward() * 2.f, screen);
        if (at && ahead) {
            glm::vec2 direction = *ahead - *at;
            direction =
                glm::length(direction) > 1e-4f ? glm::normalize(direction) : glm::vec2(0.f, -1.f);
            // Unlike a marker, the player is always passed through pinned(), so the arrow is drawn
            // in near the edge as well as when he is off the map.
            drawArrow(gui, pinned(*at, map, arrowSize * scale / 2), direction, arrowSize * scale,
                      arrowColor);
        }
    }

    // Ends the tracking mark early, which is why the guard sits in an optional; what follows gets
    // the earlier placement back.
    tracking.reset();
    // The frame, outside the map so it hides none of it, and north on its top edge.
    const float f = std::max(2.f, frameWidth * scale);
    // The top and bottom bars take the corners and the side bars only the map's height, so a
    // translucent frame colour is not laid twice there.
    gui.drawRect({map.x - f, map.y - f, map.width + 2 * f, f}, frameColor);
    gui.drawRect({map.x - f, map.yMax(), map.width + 2 * f, f}, frameColor);
    gui.drawRect({map.x - f, map.y, f, map.height}, frameColor);
    gui.drawRect({map.xMax(), map.y, f, map.height}, frameColor);
    const float badge = 34.f * scale;
    // Centred on the frame's outer top edge: with map.y 54, frame 6 and scale 1, the badge runs
    // from y 31 to 65.
    const Rect north{map.x + map.width / 2 - badge / 2, map.y - f - badge / 2, badge, badge};
    gui.drawRect(north, frameColor);
    GuiStyle style;
    style.fontSize = std::max(1, static_cast<int>(std::lround(28.f * scale)));
    style.alignment = TextAnchor::MiddleCenter;
    style.textColor = {1.f, 1.f, 1.f, 1.f};
    gui.label(north, "N", style);
}

}  // namespace engine
