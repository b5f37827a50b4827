#pragma once
// Rectangles on screen, and the reference resolution that canvases are made for by default.
//
// Coordinates everywhere in the UI: origin at the top left, x to the right, y downward, in
// window pixels, the same as Input's pointer. Retained widgets (canvas.h) are laid out there,
// each canvas scaling its tree by one factor from its reference resolution (by default 1920 x
// 1080, 16:9, the phone the layouts were made for). The immediate-mode draw list (gui.h) is
// in window pixels too.
#include <glm/vec2.hpp>

namespace engine {

struct Rect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Left and top edges inside, right and bottom edges outside, so of two rectangles that
    // share an edge only one holds a point on it. An empty rectangle holds nothing.
    bool contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x < xMax() && p.y < yMax();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr float kReferenceWidth = 1920.f;
inline constexpr float kReferenceHeight = 1080.f;
inline constexpr Rect kReferenceScreen{0.f, 0.f, kReferenceWidth, kReferenceHeight};

}  // namespace engine
