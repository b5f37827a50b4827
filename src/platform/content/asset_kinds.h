#pragma once
// Which record types a scene can fill from an asset file ({"asset": "audio/win"}), and how.
// The engine layer registers its kinds once at start-up (the audio clip: its name and the
// length read from a WAV header), before any load; lookups are then safe on any thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/type_registry.h"

namespace engine::content {

// Fills `record` (of the registered type) for the asset `name` stored in `file`. Throws
// std::exception with a message for a file it cannot use ("not a WAV file").
using AssetFiller =
    std::function<void(const std::string& name, const std::filesystem::path& file, void* record)>;

// A fresh record of the kind's type. With one, a fill is kept by the content index and
// copied into every later load over it, instead of reading the file again.
using AssetRecordMaker = std::function<std::shared_ptr<void>()>;

struct AssetKind {
    AssetFiller fill;
    AssetRecordMaker make;  // empty: fills are kept for one load only
};

// Registering a type again replaces its filler for later lookups; a filler already looked up
// stays valid (a load on a worker thread may be running it). Registration takes a lock, but
// belongs at start-up, before loads begin.
void registerAssetKind(const TypeDesc& recordType, AssetFiller filler, AssetRecordMaker make = {});
// The same, for a record type whose fills the index may keep.
template <class R>
void registerAssetKind(AssetFiller filler) {
    registerAssetKind(typeOf<R>(), std::move(filler),
                      [] { return std::static_pointer_cast<void>(std::make_shared<R>()); });
}
// The filler for a record type, or null when that type is not filled from assets.
const AssetFiller* assetFiller(const TypeDesc& recordType);
// The whole kind (filler and maker), or null.
const AssetKind* assetKind(const TypeDesc& recordType);

// Registers the engine layer's own kinds. Idempotent. AudioClip: `name` is the asset name
// ("audio/win"); `length` comes from the header of a .wav file and is 0 for .ogg, .mp3 and
// .flac (the device backend decodes those and knows their length); other files are refused.
// AnimatorController (assets/anim/<name>.json) and AnimationClip (assets/anim/clips/<name>.json)
// are read from JSON files with the record's fields, `name` set to the asset name; the file
// must not give a name, and a record that breaks its type's content rules is refused with the
// rule's message at its place in the file ("assets/anim/rider.json:/layers/0/states: ...").
void registerEngineAssetKinds();

}  // namespace engine::content
