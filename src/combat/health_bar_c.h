#pragma once
// HealthBarC: the player's status panel in the top-left corner of the screen, drawn on the
// immediate-mode GUI pass: a frame image, bars for health, mana and experience whose lengths
// follow the player's current values, the level, and "current/maximum" over the health and
// mana bars. Everything shown is read from the player's CharacterStatus on each pass; the
// panel keeps no game state of its own.
//
// Positions, sizes and font sizes are canvas units of the canvas the panel sits on (the HUD's,
// laid out in the safe area), from that canvas's top-left corner at its scale, so the panel
// keeps clear of rounded corners and notches and scales with the HUD around it. Off a canvas
// they are pixels of the 1920 x 1080 reference screen from the screen's corner, drawn at the
// GUI's one scale factor (Gui::uiScale); at 1920 x 1080 they are window pixels. The fader covers
// the panel like the rest of the screen, and the panel is put away with the HUD: it draws nothing
// while a Canvas on its own object is disabled, or while `hiddenUnder` (the popup canvas, which
// dims the screen under its panels) is enabled.
//
// Say-what-it-shows options, all off by default: `healthLabel` and `manaLabel` are drawn in
// `labelStyle` in a box `labelWidth` wide just left of their bars; `levelPrefix` goes before
// the level number ("Lv " makes "Lv 3"), in a box of `levelBoxSize`; a `trackColor` with
// alpha draws each bar's full length behind it, so what is missing shows too.
//
// Bar length: value * 100 / maximum * barMultiply pixels (a full bar is barMultiply * 100),
// not clamped, so a value above its maximum draws past the full length. A maximum of 0 would
// make a length that is not a number: such a bar is drawn 0 long and the rest of the panel
// is drawn as usual.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/type_info.h"
#include "platform/render/texture.h"
#include "platform/ui/gui.h"

namespace engine {
class Canvas;
class CharacterStatus;
}  // namespace engine

namespace outrider {

class HealthBarC : public engine::Behaviour {
public:
    engine::Texture maxHpBar;  // the panel's frame, drawn first
    engine::Texture hpBar;
    engine::Texture mpBar;
    engine::Texture expBar;
    glm::vec2 maxHpBarPosition{20.f, 20.f};
    glm::vec2 hpBarPosition{152.f, 48.f};  // also the health text's corner
    glm::vec2 mpBarPosition{152.f, 71.f};  // also the mana text's corner
    glm::vec2 expBarPosition{152.f, 94.f};
    glm::vec2 levelPosition{24.f, 86.f};
    int maxHpBarWidth = 310;
    int maxHpBarHeigh = 115;
    int barHeight = 19;  // health and mana bars and their texts
    int expBarHeight = 8;
    engine::GuiStyle textStyle;    // the level
    engine::GuiStyle hpTextStyle;  // the health and mana texts
    float barMultiply = 1.6f;      // pixels per percent of the maximum
    std::string healthLabel;
    std::string manaLabel;
    engine::GuiStyle labelStyle;
    float labelWidth = 120.f;
    std::string levelPrefix;
    glm::vec2 levelBoxSize{50.f, 50.f};
    glm::vec4 trackColor{0.f, 0.f, 0.f, 0.f};
    engine::Ref<engine::Canvas> hiddenUnder;
    // The character shown; found by the tag "Player" when the component is created if unset.
    engine::Ref<engine::GameObject> player;
    // Runtime state: the width of the health and mana text boxes, barMultiply * 100 as it was
    // when the component was created.
    float hptext = 100;

    void awake() override;
    void onGUI(engine::Gui& gui) override;

    // The length of a bar showing `value` of `maximum`: `value * 100` as a float, over the
    // maximum as a float, times `multiply`; 0 when that is not a finite number (a maximum of
    // 0). The product is taken in 64 bits, so values above 21474836 still draw the right
    // length instead of a wrapped one.
    static float barLength(int value, int maximum, float multiply);

    static void describe(engine::TypeInfo<HealthBarC>& t);

private:
    // Whether the HUD this panel belongs to is put away (a disabled Canvas on its object) or
    // covered (`hiddenUnder` enabled).
    bool hudPutAway() const;

    // Runtime state: the missing status has been reported (once per component).
    bool reportedNoStatus_ = false;
    // Scratch for the prefixed level line, kept so a warm pass allocates nothing.
    std::string levelLine_;
};

}  // namespace outrider
