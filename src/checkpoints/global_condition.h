#pragma once
// The game-wide event variables and freeze flags, one GlobalConditions record per engine,
// shared across scenes, with the components that watch and raise the variables.
//
// GlobalConditionC: a watcher of the game-wide event variables. When the variable `eventId`
// reaches `conditionValue` it spawns, enables or deletes `targetObject` (or only sends it a
// message), and by default removes its own object afterwards.
//
// The variables it watches, with the game's freeze flags, are the game's global state shared
// across scenes: one GlobalConditions record per engine (below).
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_info.h"

namespace outrider {

// What a GlobalConditionC does to its target when its condition holds. Disable hides the
// target and keeps it, so a level can still show it again (and a script can see it hidden).
enum class EvAction : std::int32_t { Spawn = 0, Enable = 1, Delete = 2, None = 3, Disable = 4 };

}  // namespace outrider

namespace engine {
template <>
struct EnumNames<outrider::EvAction> {
    static constexpr std::string_view names[] = {"Spawn", "Enable", "Delete", "None", "Disable"};
};
}  // namespace engine

namespace outrider {

// Number of global event variables; valid event ids are 0 to kGlobalEventCount - 1.
inline constexpr int kGlobalEventCount = 20;

// The game's global event state: one per engine (`engine.record<GlobalConditions>()`), for
// the whole run of that engine (scene loads keep it), shared by every component of it and by
// no other engine. A new game starts with every value at 0 and every flag clear.
struct GlobalConditions {
    // The player object; nothing in the game sets it.
    engine::Ref<engine::GameObject> mainPlayer;
    // The twenty event variables that GlobalEventRaisers set (from a checkpoint, a button or
    // an event sequence) and GlobalConditionCs watch.
    std::array<int, kGlobalEventCount> eventVar{};
    // While set, player-activated events are ignored.
    bool freezeAll = false;
    // While set, teleporters do not take the player (unless they allow a mount).
    bool freezePlayer = false;
    bool interacting = false;
    bool freezeCam = false;
    int playerId = 0;
};

class GlobalConditionC : public engine::Behaviour {
public:
    // Number of global event variables; valid `eventId`s are 0 to kEventCount - 1.
    static constexpr int kEventCount = kGlobalEventCount;
    static constexpr bool validEventId(int id) { return id >= 0 && id < kEventCount; }

    // Index into GlobalConditions::eventVar.
    int eventId = 1;
    // The condition holds when the event variable eventId is at least conditionValue.
    int conditionValue = 1;
    // The object acted upon: a scene object, or a template for Spawn.
    engine::Ref<engine::GameObject> targetObject;
    EvAction eventAction = EvAction::Spawn;
    // Name of a message sent to the target (the copy, for Spawn); "" sends none.
    std::string sendMsgTo;
    // Check again on every frame.
    bool keepUpdate = false;
    // Check once at start.
    bool checkFromStart = true;
    // Remove this component's own object once the condition has held.
    bool destroyWhenPass = true;

    void start() override;
    void update() override;

    static void describe(engine::TypeInfo<GlobalConditionC>& t);

private:
    // Acts when the condition holds; at start (checkFromStart) and per frame (keepUpdate).
    void check();

    // Runtime state: the condition held with destroyWhenPass, so the object is on its way
    // out and no further check runs in the frame that remains.
    bool leaving_ = false;
};

// GlobalEventRaiser: what content raises a game-wide event variable with, so the
// GlobalConditionC watching it acts. `Raise()` sets `GlobalConditions::eventVar[eventId]` to
// `value`; anything that calls operations by name can call it: a CallAFunction checkpoint
// (the raiser sits on the level object, which the checkpoint's message reaches), an event
// sequence's Call step or `onFinished`, a button.
//
// The variables are the engine's GlobalConditions, which GlobalConditionC reads: they keep
// their values for the engine's whole run, across levels and scene loads, so a level played
// again finds its event already raised.
//
// An `eventId` outside 0 to 19 names no variable: `Raise()` writes one error line
// ("GlobalEventRaiser on '<object>': eventId <id> is outside 0 to 19") and raises nothing, and
// the checker reports it as a problem.
class GlobalEventRaiser : public engine::Behaviour {
public:
    // Index into GlobalConditions::eventVar, 0 to 19.
    int eventId = 1;
    // The value the variable gets; a GlobalConditionC acts once it is at least its
    // conditionValue.
    int value = 1;

    void Raise();

    static void describe(engine::TypeInfo<GlobalEventRaiser>& t);

private:
    // Runtime state: the out-of-range line was written.
    bool reported_ = false;
};

}  // namespace outrider
