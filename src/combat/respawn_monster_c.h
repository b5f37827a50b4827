#pragma once
// RespawnMonsterC: a one-shot object that brings one enemy into the map. When it starts it
// picks one of the active objects tagged `pointName` at random, waits `delay` seconds, and
// makes a copy of `enemy` at that point's pose as it is then, shifted by a random 0 to
// `randomPoint` metres towards +x and another towards +z, named exactly like the template.
// It removes itself 1 s after the spawn, or `delay` + 1 s after starting when there was no
// spawn point. A point removed during the wait means no spawn (one line); the respawner still
// goes 1 s later.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/routine.h"
#include "platform/core/type_info.h"

namespace outrider {

class RespawnMonsterC : public engine::Behaviour {
public:
    // The enemy template.
    engine::Ref<engine::GameObject> enemy;
    // The tag of the spawn point objects.
    std::string pointName = "SpawnPoint";
    // Seconds between the start and the enemy appearing.
    float delay = 3.f;
    // Upper bound, in metres, of the random offset added to the point's x and z.
    float randomPoint = 10.f;

    void start() override;

    static void describe(engine::TypeInfo<RespawnMonsterC>& t);

private:
    engine::Routine respawn();
};

}  // namespace outrider
