#pragma once
// Level zones: trigger volumes a level places along its route that act when the right object
// enters them. The race finish fails the level when a rival gets there first; the zone switch
// swaps one part of the world for another when the player arrives. The checker wants a
// trigger collider on each.
#include <string>

#include "platform/core/behaviour.h"

namespace outrider {

class LevelManager;

// RaceDestination: the finish volume of a race. Whatever enters it is named in the debug log;
// a rival (tag "Rival") arriving fails the running level at once. The player arriving does
// nothing more: the player's own finish is a checkpoint of the level.
class RaceDestination : public engine::Behaviour {
public:
    // The running level's manager (on the object tagged "LevelManager"), found at start and
    // looked for again when a rival arrives while it is missing.
    engine::Ref<LevelManager> LM;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeInfo<RaceDestination>& t);
};

// changeenv: a zone switch. Half a second after the player on foot ("Player") or in the car
// ("PlayerVehicle") enters its volume, it hides `env1` and shows `env2` (one part of the
// world swapped for another, say the town by day for the town at night).
class changeenv : public engine::Behaviour {
public:
    // Level content kept for the editor; nothing reads it.
    std::string tagname;
    engine::Ref<engine::GameObject> env1;  // hidden on arrival
    engine::Ref<engine::GameObject> env2;  // shown on arrival

    void onTriggerEnter(engine::Collider& other) override;
    // The swap: hides env1, shows env2 (a missing one is skipped).
    void st();

    static void describe(engine::TypeInfo<changeenv>& t);
};

}  // namespace outrider
