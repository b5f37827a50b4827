#pragma once

namespace outrider {

// Registers every component and record of the combat subsystem (spawners, projectiles,
// hazards, the health bar, props, the role-playing records) by name, once, before scene files
// are read, and connects the toolkit's death routine to the running level (registerGameTypes
// calls it).
void registerCombatTypes();

}  // namespace outrider
