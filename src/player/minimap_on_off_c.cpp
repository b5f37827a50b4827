/*
 * Flips the minimap camera object between active and inactive, from a key tested each frame or
 * from a direct call to OnOffCamera.
 */
#include "player/minimap_on_off_c.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace outrider {

namespace {

// The content rule's message spells this key out, so change both together.
constexpr const char* kMinimapKey = "m";

void checkMinimap(const MinimapOnOffC& self, engine::RuleReport& report) {
    if (!self.minimapCam)
        report.warning("minimapCam", "not assigned; the key 'm' will not show the minimap");
}

}  // namespace

void MinimapOnOffC::describe(engine::TypeInfo<MinimapOnOffC>& t) {
    t.name("MinimapOnOffC")
        .field("minimapCam", &MinimapOnOffC::minimapCam)
        .method("OnOffCamera", &MinimapOnOffC::OnOffCamera)
        .rule(checkMinimap);
}

void MinimapOnOffC::update() {
    const auto* input = engine().findService<engine::Input>();
    if (input && input->getKeyDown(kMinimapKey) && minimapCam) OnOffCamera();
}

void MinimapOnOffC::OnOffCamera() {
    // Reads the object's own flag, so two calls in a row always bring back the state it started
    // with.
    if (engine::GameObject* cam = minimapCam.get()) cam->setActive(!cam->activeSelf());
}

}  // namespace outrider
