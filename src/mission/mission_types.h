#pragma once
// Makes the mission runtime's component types findable by name (scene files, the checker).
namespace outrider {

void registerMissionTypes();

}  // namespace outrider
