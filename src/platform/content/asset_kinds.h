#pragma once
// Which record types a scene can fill from an asset file ({"asset": "audio/win"}), and how.
// The engine layer registers its kinds once at start-up (the audio clip: its name and the
// length read from a WAV header), before any load; lookups are then safe on any thread.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/type_registry.h"

namespace engine::content {

// Fills `record` (of the registered type) for the asset `name` stored in `file`. Throws
// std::exception with a message for a file it cannot use ("not a WAV file").
using AssetFiller =
    std::function<void(const std::string& name, const std::filesystem::path& file, void* record)>;

void registerAssetKind(const TypeDesc& recordType, AssetFiller filler);
// The filler for a record type, or null when that type is not filled from assets.
const AssetFiller* assetFiller(const TypeDesc& recordType);

// Registers the engine layer's own kinds (AudioClip). Idempotent.
void registerEngineAssetKinds();

}  // namespace engine::content
