/*
 * Flips one flag on a key press and reads it whenever the GUI is drawn, so the picture stays as
 * last chosen.
 */
#include "checkpoints/show_tip.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace outrider {

namespace {

void checkShowTip(const ShowTip& self, engine::RuleReport& report) {
    if (self.tip.empty()) report.warning("tip", "no picture: nothing is shown");
}

}  // namespace

void ShowTip::describe(engine::TypeInfo<ShowTip>& t) {
    t.name("ShowTip");
    t.field("tip", &ShowTip::tip);
    t.rule(checkShowTip);
}

void ShowTip::update() {
    const engine::Input* in = engine().findService<engine::Input>();
    // getKeyDown reports the press, not the hold, so holding the key does not flicker the picture.
    if (in && in->getKeyDown("h")) show = !show;
}

void ShowTip::onGUI(engine::Gui& gui) {
    if (!show || tip.empty()) return;
    gui.texture(tipRect(gui.screenWidth(), gui.screenHeight()), tip);
}

// On a 1920 x 1080 screen the top left corner is (1605, 645).
engine::Rect ShowTip::tipRect(int screenWidth, int screenHeight) {
    return {static_cast<float>(screenWidth - 315), static_cast<float>(screenHeight - 435), 320.f,
            282.f};
}

}  // namespace outrider
