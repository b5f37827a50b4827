#pragma once

namespace outrider {

// Registers every component and record of the checkpoint subsystem by name, once, before
// scene files are read (registerMissionTypes calls it).
void registerCheckpointTypes();

}  // namespace outrider
