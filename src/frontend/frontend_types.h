#pragma once

namespace outrider {

// Registers every component of the front end (the menu, the level-selection and character
// screens, the loading screen, sharing) by name, once, before scene files are read
// (registerGameTypes calls it).
void registerFrontendTypes();

}  // namespace outrider
