#pragma once

namespace outrider {

// Registers every component and record of the player subsystem (mounting, cameras, the small
// player-side behaviours, vehicle entry and exit) by name, once, before scene files are read
// (registerGameTypes calls it).
void registerPlayerTypes();

}  // namespace outrider
