#pragma once
// Registers the package's component and record types by name, once, before scene files are read.

namespace engine {

void registerCarTypes();

}  // namespace engine
