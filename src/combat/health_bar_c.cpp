/*
 * Draws the status panel from values read out of the player's CharacterStatus. awake() settles
 * which object is shown and how wide the text boxes are; onGUI() then reads the values, turns them
 * into lengths through barLength(), and draws the frame, the bars and the texts in that order. The
 * numbers are formatted into a stack buffer, so no string is built for them. A content rule
 * reports setups that would leave the panel empty.
 */
#include "combat/health_bar_c.h"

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

namespace outrider {

namespace {

// Room for "<int>/<float>": 11 characters for the int, one for "/", at most 13 for the float
// in the general format.
using TextBuffer = char[48];

// A level or maximum as the panel shows it: converted to float, general format with seven
// significant digits, so every whole number below ten million prints as its digits.
char* appendGeneral(char* at, char* end, int value) {
    // From ten million up the text turns scientific: 12345678 prints as 1.234568e+07. to_chars
    // writes no terminating zero, so the callers take the length from the returned end.
    return std::to_chars(at, end, static_cast<float>(value), std::chars_format::general, 7).ptr;
}

std::string_view levelText(TextBuffer& buffer, int level) {
    char* end = appendGeneral(buffer, buffer + sizeof buffer, level);
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

// "150/200": the current value as an integer, the maximum as a float.
std::string_view ratioText(TextBuffer& buffer, int current, int maximum) {
    char* const limit = buffer + sizeof buffer;
    char* at = std::to_chars(buffer, limit, current).ptr;
    *at++ = '/';
    // For 150 and 200, `at` stands 4 characters in before this call, just past the slash, and 7
    // characters in after it, which is the length of the view returned.
    at = appendGeneral(at, limit, maximum);
    return {buffer, static_cast<std::size_t>(at - buffer)};
}

// Whether an object tagged "Player" would be active when the scene starts (the lookup at
// creation only sees active objects).
bool hasActivePlayer(const engine::GameObject& object) {
    // An inactive object makes everything below it inactive too, so its children are not searched.
    if (!object.activeSelf()) return false;
    if (object.tag() == "Player") return true;
    const engine::Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (hasActivePlayer(t.child(i)->gameObject())) return true;
    return false;
}

// Content rules: the panel needs a character with a status to read, and bars with a length.
void checkHealthBar(const HealthBarC& self, engine::RuleReport& report) {
    // Written as a negated test so that a value that is not a number is reported along with zero
    // and negative ones.
    if (!(self.barMultiply > 0))
        report.warning("barMultiply", "not above 0: the bars are drawn with no length");
    // With a player assigned, awake() skips the tag lookup, so the scene search below does not
    // apply.
    if (const engine::GameObject* player = self.player.get()) {
        if (!player->getComponent<engine::CharacterStatus>())
            report.problem("player", "'" + player->name() +
                                         "' has no CharacterStatus: the panel has nothing to "
                                         "show and draws nothing");
        return;
    }
    const std::vector<engine::GameObject*>* roots = report.sceneRoots();
    // Without a list of scene roots the rule cannot tell whether a player exists, so it stays
    // quiet.
    if (!roots) return;
    for (const engine::GameObject* root : *roots)
        if (hasActivePlayer(*root)) return;
    report.warning("player",
                   "not set, and the scene has no active object tagged 'Player' to find when "
                   "the panel is created: nothing is drawn (a player spawned later is not "
                   "picked up)");
}

}  // namespace

void HealthBarC::describe(engine::TypeInfo<HealthBarC>& t) {
    using Self = HealthBarC;
    // hptext is left out because awake() derives it from barMultiply and would overwrite a stored
    // value.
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
        .field("player", &Self::player)
        .rule(checkHealthBar);
}

void HealthBarC::awake() {
    if (!player) player = engine().findWithTag("Player");
    // The default 1.6 gives 160, the length of a full bar, so the text box spans the whole bar.
    // Changing barMultiply later changes the bars but not the boxes.
    hptext = barMultiply * 100;
}

float HealthBarC::barLength(int value, int maximum, float multiply) {
    const std::int64_t percent = std::int64_t{value} * 100;
    // 75 of 200 at the default 1.6 gives 7500 / 200 = 37.5 percent, and so 60 pixels. Dividing as
    // floats also lets a maximum of 0 through to the check below, where an integer division would
    // be undefined.
    const float length = static_cast<float>(percent) / static_cast<float>(maximum) * multiply;
    // A zero maximum gives infinity for a nonzero value and NaN for zero; both become 0.
    return std::isfinite(length) ? length : 0.f;
}

void HealthBarC::onGUI(engine::Gui& gui) {
    engine::GameObject* shown = player.get();
    if (!shown) return;
    const engine::CharacterStatus* status = shown->getComponent<engine::CharacterStatus>();
    if (!status) {
        // The GUI pass comes round again and again, so without this flag the same error would fill
        // the log.
        if (!reportedNoStatus_)
            engine().log().error("HealthBarC on '" + gameObject().name() + "': '" + shown->name() +
                                 "' has no CharacterStatus; nothing is drawn");
        reportedNoStatus_ = true;
        return;
    }

    // The values are copied into locals first, so a bar and the text over it show the same number
    // within one pass.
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

    // Later calls draw over earlier ones, so the frame has to come before the bars, and the bars
    // before their texts.
    gui.texture({maxHpBarPosition.x, maxHpBarPosition.y, static_cast<float>(maxHpBarWidth),
                 static_cast<float>(maxHpBarHeigh)},
                maxHpBar.name);
    gui.texture({hpBarPosition.x, hpBarPosition.y, hpLength, bar}, hpBar.name);
    gui.texture({mpBarPosition.x, mpBarPosition.y, mpLength, bar}, mpBar.name);
    gui.texture({expBarPosition.x, expBarPosition.y, expLength, static_cast<float>(expBarHeight)},
                expBar.name);

    // Shared by the three labels: formatting the next text overwrites the last one, so a view must
    // not be kept past its own label.
    TextBuffer text;
    gui.label({levelPosition.x, levelPosition.y, 50.f, 50.f}, levelText(text, level), textStyle);
    // The box takes the fixed width hptext and not hpLength, so the text keeps its room as the bar
    // shrinks.
    gui.label({hpBarPosition.x, hpBarPosition.y, hptext, bar}, ratioText(text, health, maxHealth),
              hpTextStyle);
    gui.label({mpBarPosition.x, mpBarPosition.y, hptext, bar}, ratioText(text, mana, maxMana),
              hpTextStyle);
}

}  // namespace outrider
