#pragma once
// The character status of the action-RPG toolkit: what the toolkit knows about one character
// (the player, a companion, an enemy): its statistics and the bonuses its equipment adds, its
// health, mana and experience, and the operations that change them: damage, experience with
// levelling up, fall damage, and the death routine.
//
// Damage (`onDamage`): a dead, dodging, invulnerable or guarding character takes nothing and
// the result says why (checked in that order: "", "Evaded", "Invulnerable", "Guard").
// Otherwise the amount is reduced by the defence that meets it (element 0 is a physical hit
// and meets `totalDef()`, every other element is magic and meets `totalMdef()`), then scaled
// by the element's percentage (`elementEffective[element]`, 100 when the list has no such
// entry), and never less than 1. Health goes down by that much (not below 0) and the result is
// the number dealt as text. At 0 health the character is dead, its status is switched off and
// the death routine runs; the dead flag makes every later damage do nothing, so a character
// dies once through the damage operations.
//
// Experience (`gainEXP`): experience grows by the amount; each time it reaches `maxExp` the
// character levels up and the excess is carried over, as many levels as the amount pays for.
// A level up adds one level and grows the character by `kLevelGrowth`: maxExp by a quarter
// (at least 1), maxHealth +10, maxMana +5, atk and matk +2, def and mdef +1; a living
// character's health and mana go up by what their maximums gained.
//
// The death routine (`death`), in this order:
//   1. when `deathMessage` is not empty, that message is sent to the dying object's
//      components (nobody taking it is fine);
//   2. the death report that the game installs on the engine with `setDeathReport` (the
//      toolkit knows no game code) is called with the dying status; a fault in it is an
//      error line and the routine goes on;
//   3. the dying object is removed, at the end of the frame, so the rest of the step still
//      reads its transform;
//   4. a copy of `deathBody` is placed at the dying object's world position and rotation,
//      with its local scale; with no death body the log says "This Object didn't assign the
//      Death Body".
// A direct call does not look at the dead flag (a pet being replaced dies this way); it sets
// the flag, so nothing that hits the character later in the frame kills it again.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {

// What one level up adds (see the header comment).
struct LevelGrowth {
    int maxExpPercent = 25;  // the next threshold is this much higher, and at least 1 higher
    int maxHealth = 10;
    int maxMana = 5;
    int atk = 2;
    int def = 1;
    int matk = 2;
    int mdef = 1;
};
inline constexpr LevelGrowth kLevelGrowth{};

class CharacterStatus : public Behaviour {
public:
    // The spawn point (by object name) for the next scene; empty: the spawner's own choice.
    std::string spawnPointName;
    // The model that plays the character's legacy animation clips.
    Ref<GameObject> mainModel;

    int level = 1;
    int atk = 10;
    int def = 5;
    int matk = 10;
    int mdef = 5;
    int health = 100;
    int maxHealth = 100;
    int mana = 100;
    int maxMana = 100;
    int exp = 0;
    int maxExp = 100;  // the experience that reaches the next level
    // Bonuses from equipment and the like, added to the statistics by the totals below.
    int addAtk = 0;
    int addDef = 0;
    int addMatk = 0;
    int addMdef = 0;
    int addHP = 0;
    int addMP = 0;
    // Percent of damage taken, per element index (0 is physical).
    std::vector<int> elementEffective = {100};
    // The message sent to the dying object's components; empty: none.
    std::string deathMessage;
    // What the character leaves behind (a template); empty: nothing.
    Ref<GameObject> deathBody;

    // Runtime state: the death routine ran (set by the damage operations and `death`).
    bool dead = false;
    // Runtime flags the toolkit's actions set while they last: each makes damage do nothing.
    bool invulnerable = false;
    bool guarding = false;
    bool dodging = false;

    int totalMaxHealth() const { return maxHealth + addHP; }
    int totalMaxMana() const { return maxMana + addMP; }
    int totalAtk() const { return atk + addAtk; }
    int totalDef() const { return def + addDef; }
    int totalMatk() const { return matk + addMatk; }
    int totalMdef() const { return mdef + addMdef; }

    // The damage operation; returns the damage dealt as text, or why none was. By name:
    // "onDamage" with an int, element 0.
    std::string onDamage(int amount, int element);
    // Experience; a negative amount is refused with a warning line and changes nothing.
    // By name: "gainEXP".
    void gainEXP(int amount);
    // Fall damage: health down by the amount (nothing for a dead character or an amount of 0
    // or less); at 0 or less, health is 0, the character is dead and the death routine runs.
    // By name: "fallDamage".
    void fallDamage(int amount);
    // The death routine (see above). By name: "death".
    void death();

    // The game's part of the death routine (step 2); empty: none. One per engine (a record
    // of the engine, so it lasts as long as the engine): the characters of `engine` report
    // to what was set for it, and to nothing before it is set.
    using DeathReport = std::function<void(CharacterStatus& dying)>;
    static void setDeathReport(Engine& engine, DeathReport report);

    static void describe(TypeInfo<CharacterStatus>& t);

private:
    void onDamageByName(int amount) { onDamage(amount, 0); }
    void levelUp();
    // Health reached 0 through a damage operation.
    void die();
};

}  // namespace engine
