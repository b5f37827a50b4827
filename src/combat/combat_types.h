#pragma once

namespace outrider {

// Registers every component and record of the combat subsystem (spawners, projectiles,
// hazards, the health bar, props, the role-playing records) by name, once, before scene files
// are read (registerGameTypes calls it). The death report is per engine: see
// game/attach_game.h.
void registerCombatTypes();

}  // namespace outrider
