#pragma once
// Small motion helpers that game code shares: stepping a point (a position, a UI element's
// anchor or size) straight toward a goal at a bounded speed.
#include <glm/geometric.hpp>

namespace engine {

// `from` moved straight toward `to` by at most `maxStep`, never past it; a step that is not
// above 0 moves nothing.
template <class V>
V moveTowards(V from, V to, float maxStep) {
    const V d = to - from;
    const float distance = glm::length(d);
    if (distance <= maxStep) return to;
    if (!(maxStep > 0)) return from;
    return from + d * (maxStep / distance);
}

}  // namespace engine
