#pragma once
// GlobalConditionC: a watcher of the game-wide event variables. When `eventVar[eventId]`
// reaches `conditionValue` it spawns, enables or deletes `targetObject` (or only sends it a
// message), and by default removes its own object afterwards.
//
// Its class-wide data is the game's global state shared across scenes: the twenty event
// variables other components raise (GlobalEventRaiser, from a checkpoint, a button or an
// event sequence), and the freeze flags (`freezeAll` stops player-activated
// events). It lives for the whole program, so whoever changes it in a test restores it.
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"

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

class GlobalConditionC : public engine::Behaviour {
public:
    // Number of global event variables; valid `eventId`s are 0 to kEventCount - 1.
    static constexpr int kEventCount = 20;
    static constexpr bool validEventId(int id) { return id >= 0 && id < kEventCount; }

    // Index into eventVar.
    int eventId = 1;
    // The condition holds when eventVar[eventId] >= conditionValue.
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

    // Class-wide state, shared by every instance and kept across scenes.
    // The player object; nothing here sets it.
    static inline engine::Ref<engine::GameObject> mainPlayer;
    // The global event variables, all 0 at program start.
    static inline std::array<int, kEventCount> eventVar{};
    // While set, player-activated events are ignored.
    static inline bool freezeAll = false;
    static inline bool freezePlayer = false;
    static inline bool interacting = false;
    static inline bool freezeCam = false;
    static inline int playerId = 0;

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

}  // namespace outrider
