#pragma once

namespace outrider {

// Registers every component and record of the checkpoint subsystem (quest givers, path movers,
// checkpoints, cutscenes, events, level props) by name, once, before scene files are read
// (registerGameTypes calls it).
void registerCheckpointTypes();

}  // namespace outrider
