#pragma once
// What retained widgets draw: text and images. Both are behaviours (their `enabled` switch
// shows and hides them) on objects under a canvas (canvas.h); the client draws them, in the
// order `UiSnapshot` (ui_snapshot.h) gives, into their RectTransform's rectangle.
//
// A graphic with `raycastTarget` set catches pointer presses over its rectangle; the press
// goes to the first live widget (button, toggle, drop-down) on its object or above it, and a
// graphic with no widget above it swallows the press.
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"
#include "platform/ui/rect.h"

namespace engine {

// Where text sits in its rectangle (also used by the immediate-mode GUI's styles).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::string_view names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                 "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                 "LowerLeft",  "LowerCenter",  "LowerRight"};
};

class Graphic : public Behaviour {
public:
    glm::vec4 color{1.f, 1.f, 1.f, 1.f};
    bool raycastTarget = true;

    // An extra opacity that widgets set, multiplied into `color` when drawn: a toggle shows
    // its checkmark with 1 and hides it with 0. Not a scene field; it does not stop presses.
    float fadeAlpha() const { return fadeAlpha_; }
    void setFadeAlpha(float alpha);
    // This graphic's rectangle in reference pixels.
    Rect screenRect() const;

    static void describe(TypeInfo<Graphic>& t);

protected:
    Graphic() = default;

private:
    float fadeAlpha_ = 1.f;
};

class Text final : public Graphic {
public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1.f}; }

    std::string text;
    int fontSize = 14;  // reference pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Not a scene field: the whole of a line being typed out. While `text` is the start of
    // it, the line is laid out whole and only the part `text` holds is drawn, so typed words
    // never jump to the next line or shift along theirs.
    std::string typedWhole;

    static void describe(TypeInfo<Text>& t);
};

enum class ImageType { Simple, Filled };
template <>
struct EnumNames<ImageType> {
    static constexpr std::string_view names[] = {"Simple", "Filled"};
};
// How a filled image hides the part beyond its fill amount: horizontal fills from the left,
// vertical from the bottom, radial sweeps clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<FillMethod> {
    static constexpr std::string_view names[] = {"Horizontal", "Vertical", "Radial360"};
};

class Image final : public Graphic {
public:
    std::string sprite;  // the sprite asset's name; empty draws a plain coloured rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;

    // The fill amount is always within 0..1: setting clamps (a value that is not a number
    // becomes 0), and an out-of-range value from a scene file reads clamped. It shapes the
    // image only when `type` is Filled.
    float fillAmount() const;
    void setFillAmount(float amount);
    // The part of `full` that shows: for Filled Horizontal and Vertical images the filled
    // part; otherwise all of it (a radial fill is cut by the client).
    Rect filledRect(const Rect& full) const;

    static void describe(TypeInfo<Image>& t);

private:
    float fillAmount_ = 1.f;
};

}  // namespace engine
