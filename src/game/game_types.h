#pragma once

namespace outrider {

// Makes every component type of the game findable by name (scene files, button wiring,
// messages, the checker): each subsystem registers its own, in the order of the folders'
// dependencies. Call it once before content is read; calling it again changes nothing.
void registerGameTypes();

}  // namespace outrider
