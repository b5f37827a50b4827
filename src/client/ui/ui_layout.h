#pragma once
// The geometry of drawing the UI, apart from any GL or Dear ImGui call so tests can check it:
// where a laid-out rectangle lands on the drawable, where text sits in its box, the outline of
// a radial fill, and the tints that show a widget's state.
//
// Retained widgets are laid out in the pixels of the engine's UI screen (platform/ui/canvas.h),
// which the pointer pass hit-tests as they are; the client gives the drawable's size as that
// screen, so the mapping is one to one (it scales only if the two ever differ), and what the
// player sees under the pointer is what the pointer hits.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

namespace client::ui {

// Pixels of the drawable per UI screen pixel, on each axis.
glm::vec2 screenScale(glm::vec2 screenSize, glm::vec2 drawableSize);
// A rectangle in UI screen pixels, in drawable pixels.
engine::Rect screenToDrawable(const engine::Rect& onScreen, glm::vec2 screenSize,
                              glm::vec2 drawableSize);
// A retained Text's font size (canvas units) in drawable pixels: scaled by its canvas's factor
// like every rectangle of the canvas, so text keeps its place in its box on every screen.
float textPixels(float fontSize, float canvasScale, glm::vec2 screenSize, glm::vec2 drawableSize);

// The top-left corner of a block of text of `blockSize` placed in `box` by `anchor`: left,
// centre or right across, top, middle or bottom down.
glm::vec2 anchorBlock(const engine::Rect& box, glm::vec2 blockSize, engine::TextAnchor anchor);
// The left end of one line of `lineWidth` in `box`: each line of a block is aligned on its own,
// so the lines of centred text are each centred.
float anchorLine(const engine::Rect& box, float lineWidth, engine::TextAnchor anchor);

// The outline of a radial fill of `amount` (0..1) over `rect`: a clockwise sweep that starts
// at the top middle. The points are a triangle fan: the centre first, then the rim from the
// top middle round to the end of the sweep, with every corner passed on the way. The sweep is
// measured on the rectangle as if it were square (a quarter ends at the right edge's middle,
// an eighth at the top-right corner), the way a filled sprite's picture is cut. Empty when
// nothing shows; `amount` is clamped to 0..1. Reuses `out`'s storage.
void radialFillFan(const engine::Rect& rect, float amount, std::vector<glm::vec2>& out);

// How a widget's graphics look for its state, as factors on their colour.
enum class WidgetLook {
    Normal,
    Pressed,   // held down by the pointer: a little darker
    Disabled,  // not interactable: dimmed to about half
};
glm::vec4 lookTint(WidgetLook look);

}  // namespace client::ui
