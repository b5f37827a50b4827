/*
 * Draws the player's status panel afresh on every GUI pass from the values in the player's
 * CharacterStatus. awake settles which object is shown and how wide the value texts are; onGUI
 * then checks that the panel may show, reads the numbers, turns them into lengths with barLength
 * and places everything through one scaling helper. Numbers are formatted into a stack buffer, so
 * each text must be drawn before the next one is written. The content rule looks for the same
 * player that awake would find.
 */
#include "combat/health_bar_c.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/ui/canvas.h"

namespace outrider {

namespace {

// Room for "<int>/<float>": 11 characters for the int, one for "/", at most 13 for the float
// in the general format.
using TextBuffer = char[48];

// A level or maximum as the panel shows it: converted to float, general format with seven
// significant digits, so every whole number below ten million prints as its digits.
char* appendGeneral(char* at, char* end, int value) {
    // to_chars writes no terminating zero, so callers work from the returned end pointer. Seven
    // digits print 200 as "200", while 12345678 becomes "1.234568e+07".
    return std::to_chars(at, end, static_cast<float>(value), std::chars_format::general, 7).ptr;
}

std::string_view levelText(TextBuffer& buffer, int level) {
    char* end = appendGeneral(buffer, buffer + sizeof buffer, level);
    // The view points into the caller's buffer and is good only until that buffer is written
    // again.
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

// "150/200": the current value as an integer, the maximum as a float.
std::string_view ratioText(TextBuffer& buffer, int current, int maximum) {
    char* const limit = buffer + sizeof buffer;
    char* at = std::to_chars(buffer, limit, current).ptr;
    *at++ = '/';
    // Continues right after the slash with what is left of the buffer; the size chosen above
    // leaves room for the longest pair.
    at = appendGeneral(at, limit, maximum);
    return {buffer, static_cast<std::size_t>(at - buffer)};
}

// Whether an object tagged "Player" would be active when the scene starts (the lookup at
// creation only sees active objects).
bool hasActivePlayer(const engine::GameObject& object) {
    // An inactive object hides its whole subtree, so the children of one are not searched.
    if (!object.activeSelf()) return false;
    if (object.tag() == "Player") return true;
    const engine::Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (hasActivePlayer(t.child(i)->gameObject())) return true;
    return false;
}

// Content rules: the panel needs a character with a status to read, and bars with a length.
void checkHealthBar(const HealthBarC& self, engine::RuleReport& report) {
    // Written as a negated comparison so that a NaN is reported too, which barMultiply <= 0 would
    // let through.
    if (!(self.barMultiply > 0))
        report.warning("barMultiply", "not above 0: the bars are drawn with no length");
    if (const engine::GameObject* player = self.player.get()) {
        if (!player->getComponent<engine::CharacterStatus>())
            report.problem("player", "'" + player->name() +
                                         "' has no CharacterStatus: the panel has nothing to "
                                         "show and draws nothing");
        // With a player set in content the tag lookup in awake never runs, so the scene search
        // below does not matter.
        return;
    }
    const std::vector<engine::GameObject*>* roots = report.sceneRoots();
    // Without scene roots there is no scene to search, so the rule says nothing about a missing
    // player.
    if (!roots) return;
    for (const engine::GameObject* root : *roots)
        if (hasActivePlayer(*root)) return;
    report.warning("player",
                   "not set, and the scene has no active object tagged 'Player' to find when "
                   "the panel is created: nothing is drawn (a player spawned later is not "
                   "picked up)");
}

// `style` with its font size at the GUI's scale (at least 1 pixel).
engine::GuiStyle scaledStyle(const engine::GuiStyle& style, float scale) {
    engine::GuiStyle out = style;
    // Rounds to the nearest whole pixel: size 20 at scale 0.5 gives 10, and size 1 at scale 0.2
    // would round to 0 but is held at 1.
    out.fontSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(style.fontSize) * scale)));
    return out;
}

}  // namespace

void HealthBarC::describe(engine::TypeInfo<HealthBarC>& t) {
    using Self = HealthBarC;
    t.name("HealthBarC")
        .field("maxHpBar", &Self::maxHpBar)
        .field("hpBar", &Self::hpBar)
        .field("mpBar", &Self::mpBar)
        .field("expBar", &Self::expBar)
        .field("maxHpBarPosition", &Self::maxHpBarPosition)
        .field("hpBarPosition", &Self::hpBarPosition)
        .field("mpBarPosition", &Self::mpBarPosition)
        .field("expBarPosition", &Self::expBarPosition)
        .field("levelPosition", &Self::levelPosition)
        .field("maxHpBarWidth", &Self::maxHpBarWidth)
        .field("maxHpBarHeigh", &Self::maxHpBarHeigh)
        .field("barHeight", &Self::barHeight)
        .field("expBarHeight", &Self::expBarHeight)
        .field("textStyle", &Self::textStyle)
        .field("hpTextStyle", &Self::hpTextStyle)
        .field("barMultiply", &Self::barMultiply)
        .field("healthLabel", &Self::healthLabel)
        .field("manaLabel", &Self::manaLabel)
        .field("labelStyle", &Self::labelStyle)
        .field("labelWidth", &Self::labelWidth)
        .field("levelPrefix", &Self::levelPrefix)
        .field("levelBoxSize", &Self::levelBoxSize)
        .field("trackColor", &Self::trackColor)
        .field("hiddenUnder", &Self::hiddenUnder)
        .field("player", &Self::player)
        .rule(checkHealthBar);
}

void HealthBarC::awake() {
    // A player set in content wins over the tag. The lookup is made only here, so a panel that
    // finds nobody stays empty until something sets the field.
    if (!player) player = engine().findWithTag("Player");
    // 160 with the default barMultiply of 1.6, the length of a full bar, so the text box spans the
    // bar.
    hptext = barMultiply * 100;
}

float HealthBarC::barLength(int value, int maximum, float multiply) {
    // Widened before the multiplication, since the int product could overflow. For 150 of 200 at
    // 1.6: 15000 / 200 = 75 percent, times 1.6 gives 120.
    const std::int64_t percent = std::int64_t{value} * 100;
    const float length = static_cast<float>(percent) / static_cast<float>(maximum) * multiply;
    // A zero maximum divides to infinity, or to NaN when the value is 0 as well; both become 0
    // here and never reach the drawing calls.
    return std::isfinite(length) ? length : 0.f;
}

void HealthBarC::onGUI(engine::Gui& gui) {
    engine::GameObject* shown = player.get();
    // The reference is read on each pass, so the panel draws nothing while it refers to no object.
    if (!shown || hudPutAway()) return;
    const engine::CharacterStatus* status = shown->getComponent<engine::CharacterStatus>();
    if (!status) {
        // onGUI runs again and again, so the flag keeps this error from filling the log.
        if (!reportedNoStatus_)
            engine().log().error("HealthBarC on '" + gameObject().name() + "': '" + shown->name() +
                                 "' has no CharacterStatus; nothing is drawn");
        reportedNoStatus_ = true;
        return;
    }

    // Health and mana maxima come from the total functions, while the experience maximum is a
    // plain field.
    const int maxHealth = status->totalMaxHealth();
    const int health = status->health;
    const int maxMana = status->totalMaxMana();
    const int mana = status->mana;
    const int maxExp = status->maxExp;
    const int exp = status->exp;
    const int level = status->level;

    const float hpLength = barLength(health, maxHealth, barMultiply);
    const float mpLength = barLength(mana, maxMana, barMultiply);
    const float expLength = barLength(exp, maxExp, barMultiply);
    const auto bar = static_cast<float>(barHeight);
    const auto expHeight = static_cast<float>(expBarHeight);
    // On a canvas (the HUD's) the panel is laid out in that canvas's rectangle at its scale,
    // so it keeps to the safe area and scales with the HUD; elsewhere, from the screen's corner
    // at the GUI's scale.
    engine::Rect area{};
    // This scale and the zero origin of area hold off a canvas; a canvas on this object or above
    // it replaces both.
    float scale = gui.uiScale();
    if (const auto* canvas = gameObject().getComponentInParent<engine::Canvas>()) {
        area = engine::screenRectOf(canvas->gameObject());
        scale = engine::canvasScaleOf(gameObject());
    }
    // Maps panel units to the screen: the corner is scaled, then moved by the area's origin, and
    // the size is scaled alike. With the origin at 0, corner (152, 48) at scale 0.5 lands on (76,
    // 24), and a length of 120 becomes 60.
    auto at = [&area, scale](glm::vec2 corner, float width, float height) {
        return engine::Rect{area.x + corner.x * scale, area.y + corner.y * scale, width * scale,
                            height * scale};
    };

    gui.texture(
        at(maxHpBarPosition, static_cast<float>(maxHpBarWidth), static_cast<float>(maxHpBarHeigh)),
        maxHpBar.name);
    if (trackColor.a > 0.f) {
        // The length barLength gives at value == maximum, so a full bar covers its track exactly.
        // Tracks go down before the bars to lie behind them.
        const float full = barMultiply * 100.f;
        gui.drawRect(at(hpBarPosition, full, bar), trackColor);
        gui.drawRect(at(mpBarPosition, full, bar), trackColor);
        gui.drawRect(at(expBarPosition, full, expHeight), trackColor);
    }
    gui.texture(at(hpBarPosition, hpLength, bar), hpBar.name);
    gui.texture(at(mpBarPosition, mpLength, bar), mpBar.name);
    gui.texture(at(expBarPosition, expLength, expHeight), expBar.name);

    const engine::GuiStyle levelStyle = scaledStyle(textStyle, scale);
    const engine::GuiStyle valueStyle = scaledStyle(hpTextStyle, scale);
    TextBuffer text;
    const std::string_view number = levelText(text, level);
    if (levelPrefix.empty()) {
        gui.label(at(levelPosition, levelBoxSize.x, levelBoxSize.y), number, levelStyle);
    } else {
        // Reuses the member string's storage and copies the number out of the text buffer, so the
        // line no longer depends on that buffer.
        levelLine_.assign(levelPrefix).append(number);
        gui.label(at(levelPosition, levelBoxSize.x, levelBoxSize.y), levelLine_, levelStyle);
    }
    // Overwrites the buffer that held the level number, which has been drawn by now; the mana text
    // below reuses it in the same way.
    gui.label(at(hpBarPosition, hptext, bar), ratioText(text, health, maxHealth), valueStyle);
    gui.label(at(mpBarPosition, hptext, bar), ratioText(text, mana, maxMana), valueStyle);

    const engine::GuiStyle captionStyle = scaledStyle(labelStyle, scale);
    auto caption = [&](const std::string& label, glm::vec2 barCorner) {
        if (label.empty()) return;
        // The box ends where the bar begins: with the default width of 120 and a bar at x 152 it
        // runs from 32 to 152.
        gui.label(at({barCorner.x - labelWidth, barCorner.y}, labelWidth, bar), label,
                  captionStyle);
    };
    caption(healthLabel, hpBarPosition);
    caption(manaLabel, mpBarPosition);
}

bool HealthBarC::hudPutAway() const {
    const auto* canvas = gameObject().getComponent<engine::Canvas>();
    // Only a canvas on the panel's own object counts here, although onGUI also takes its layout
    // from one further up.
    if (canvas && !canvas->enabled()) return true;
    const engine::Canvas* cover = hiddenUnder.get();
    // An unset hiddenUnder covers nothing. The cover's object must be active as well as its
    // component enabled.
    return cover && cover->isActiveAndEnabled();
}

}  // namespace outrider
