#pragma once
// RaceDestination: the finish volume of a race. Whatever enters it is named in the debug log;
// a rival (tag "Rival") arriving fails the running level at once. The player arriving does
// nothing more: the player's own finish is a checkpoint of the level.
#include "platform/core/behaviour.h"

namespace outrider {

class LevelManager;

class RaceDestination : public engine::Behaviour {
public:
    // The running level's manager (on the object tagged "LevelManager"), found at start and
    // looked for again when a rival arrives while it is missing.
    engine::Ref<LevelManager> LM;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeInfo<RaceDestination>& t);
};

}  // namespace outrider
