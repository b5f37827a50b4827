/*
 * Checks a renderer's size, colour and outline independently, so one object can produce up to
 * three problems in a single run. The two helpers only answer yes or no; the check itself words
 * the message, naming the object and the offending values. Nothing is corrected or thrown here.
 */
#include "platform/render/mesh_renderer_rules.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/number_text.h"
#include "platform/render/mesh_renderer.h"

namespace engine {

namespace {

bool sizeIsDrawable(const MeshRenderer& m) {
    for (int i = 0; i < 3; ++i) {
        const float side = m.size[i];
        if (!std::isfinite(side)) return false;
        const bool flatSideOfPlane = m.isFlat() && i == 1;
        // Only y of a flat kind may be 0: a Plane of 10, 0, 10 passes, while a Box of 1, 0, 1
        // fails at y.
        if (flatSideOfPlane ? side < 0 : !(side > 0)) return false;
    }
    return true;
}

bool isShowableColour(const glm::vec4& c) {
    for (int i = 0; i < 4; ++i)
        if (!(c[i] >= 0 && c[i] <= 1)) return false;  // NaN fails both
    return true;
}

}  // namespace

void checkMeshRenderer(const MeshRenderer& m, RuleReport& report) {
    const std::string who = "the MeshRenderer on '" + m.gameObject().name() + "'";
    if (!sizeIsDrawable(m)) {
        const char* rule = m.isFlat() ? "; x and z must be above 0, and y 0 or more"
                                      : "; every side must be above 0";
        report.problem("size", who + " has a size of " + shortNumbers(m.size) + rule);
    }
    if (!isShowableColour(m.color))
        report.problem("color", who + " has a color of " + shortNumbers(m.color) +
                                    "; red, green, blue and alpha must each be from 0 to 1");
    if (!isShowableColour(m.outline))
        report.problem("outline", who + " has an outline of " + shortNumbers(m.outline) +
                                      "; red, green, blue and alpha must each be from 0 to 1");
}

}  // namespace engine
