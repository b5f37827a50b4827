#pragma once

namespace outrider {

// Registers every component of the mission subsystem (the game flow, the level runner, the
// HUD and popups, the objective list, the level list) by name, once, before scene files are
// read (registerGameTypes calls it).
void registerMissionTypes();

}  // namespace outrider
