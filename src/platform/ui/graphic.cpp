/*
 * Registers the scene fields of text and images, keeps opacity and fill amounts within 0..1, and
 * works out which part of an image's rectangle shows. Layout itself is left to screenRectOf.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace engine {

void Graphic::describe(TypeInfo<Graphic>& t) {
    t.name("Graphic")
        .field("color", &Graphic::color)
        .field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::setFadeAlpha(float alpha) {
    // NaN is tested first because std::clamp would hand it back unchanged.
    fadeAlpha_ = std::isnan(alpha) ? 0.f : std::clamp(alpha, 0.f, 1.f);
}

Rect Graphic::screenRect() const {
    return screenRectOf(gameObject());
}

void Text::describe(TypeInfo<Text>& t) {
    t.name("Text")
        .base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment);
}

void Image::describe(TypeInfo<Image>& t) {
    t.name("Image")
        .base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("imageType", &Image::type)  // "type" names the component in scene files
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount_)
        .method("setFillAmount", &Image::setFillAmount);
}

namespace {
float clamp01(float v) {
    return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}
}  // namespace

float Image::fillAmount() const {
    // Clamps on reading too, since describe exposes the raw field and a value set that way
    // bypasses setFillAmount.
    return clamp01(fillAmount_);
}
void Image::setFillAmount(float amount) {
    fillAmount_ = clamp01(amount);
}

Rect Image::filledRect(const Rect& full) const {
    if (type != ImageType::Filled) return full;
    const float f = fillAmount();
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return {full.x, full.y, full.width * f, full.height};
        case FillMethod::Vertical: {
            const float h = full.height * f;
            // With y pointing down, filling from the bottom moves the top edge: y 100, height 200
            // and a fill of 0.25 give a 50 tall strip at y 250.
            return {full.x, full.yMax() - h, full.width, h};
        }
        // A sweep is not a rectangle, so the full area is returned.
        case FillMethod::Radial360:
            break;
    }
    return full;
}

}  // namespace engine
