/*
 * Stateless arithmetic for placing and colouring UI elements. Conversions from screen units to
 * drawable pixels share one scale, so rectangles and text sizes agree. Anchoring turns the
 * anchor's number into a fraction of the free space on each axis, and the radial fill is worked
 * out on a unit square before being stretched onto its rectangle.
 */
#include "client/ui/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace client::ui {

glm::vec2 screenScale(glm::vec2 screenSize, glm::vec2 drawableSize) {
    // Written as a negation so that NaN sizes, as well as zero or negative ones, fall back to a
    // scale of 1.
    if (!(screenSize.x > 0.f && screenSize.y > 0.f)) return {1.f, 1.f};
    return drawableSize / screenSize;
}

engine::Rect screenToDrawable(const engine::Rect& onScreen, glm::vec2 screenSize,
                              glm::vec2 drawableSize) {
    const glm::vec2 s = screenScale(screenSize, drawableSize);
    return {onScreen.x * s.x, onScreen.y * s.y, onScreen.width * s.x, onScreen.height * s.y};
}

float textPixels(float fontSize, float canvasScale, glm::vec2 screenSize, glm::vec2 drawableSize) {
    // Only the vertical ratio counts: size 20 at canvas scale 1.5 on a drawable twice the screen's
    // height gives 60.
    return fontSize * canvasScale * screenScale(screenSize, drawableSize).y;
}

namespace {

// 0 for the left (top) third of the anchors, 0.5 for the centre, 1 for the right (bottom).
float acrossFactor(engine::TextAnchor anchor) {
    // Relies on anchors being numbered row by row, three to a row: value 5 gives 1 across and,
    // below, 0.5 down.
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}
float downFactor(engine::TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

}  // namespace

glm::vec2 anchorBlock(const engine::Rect& box, glm::vec2 blockSize, engine::TextAnchor anchor) {
    // A block larger than the box makes the free space negative, so a centred one overhangs both
    // sides equally.
    return {box.x + (box.width - blockSize.x) * acrossFactor(anchor),
            box.y + (box.height - blockSize.y) * downFactor(anchor)};
}

float anchorLine(const engine::Rect& box, float lineWidth, engine::TextAnchor anchor) {
    return box.x + (box.width - lineWidth) * acrossFactor(anchor);
}

void radialFillFan(const engine::Rect& rect, float amount, std::vector<glm::vec2>& out) {
    out.clear();
    // NaN is caught first because clamp would pass it through and the test below would not stop
    // it.
    const float fill = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f);
    if (fill <= 0.f) return;

    const glm::vec2 centre = rect.center();
    const glm::vec2 half = rect.size() * 0.5f;
    // Points on the square [-1, 1]^2 (y down), scaled onto the rectangle.
    const auto place = [&](glm::vec2 unit) { return centre + unit * half; };

    out.push_back(centre);
    out.push_back(place({0.f, -1.f}));
    // The corners in sweep order, at an eighth, three eighths, five and seven.
    constexpr glm::vec2 corners[] = {{1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}, {-1.f, -1.f}};
    // A fill of 0.5 passes the corners at 0.125 and 0.375 only. The strict comparison keeps a fill
    // ending exactly on a corner from adding it twice.
    for (int i = 0; i < 4; ++i)
        if (0.125f + 0.25f * static_cast<float>(i) < fill) out.push_back(place(corners[i]));

    const float angle = fill * 2.f * std::numbers::pi_v<float>;
    const glm::vec2 direction{std::sin(angle), -std::cos(angle)};
    // Dividing by the larger component pushes the point from the circle out to the square's edge;
    // a fill of 0.25 ends at the middle of the right side.
    const float reach = std::max(std::abs(direction.x), std::abs(direction.y));
    out.push_back(place(direction / reach));
}

glm::vec4 lookTint(WidgetLook look) {
    switch (look) {
        case WidgetLook::Normal:
            break;
        case WidgetLook::Pressed:
            return {0.78f, 0.78f, 0.78f, 1.f};
        case WidgetLook::Disabled:
            return {0.78f, 0.78f, 0.78f, 0.5f};
    }
    return {1.f, 1.f, 1.f, 1.f};
}

}  // namespace client::ui
