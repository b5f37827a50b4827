#include "platform/content/asset_kinds.h"

#include <list>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <unordered_map>

#include "platform/audio/audio_clip.h"
#include "platform/content/wav_header.h"

namespace engine::content {

namespace {

struct Registry {
    std::shared_mutex mutex;
    // Fillers are never freed while the program runs: one replaced by a later registration
    // may still be running on a worker thread.
    std::list<AssetKind> kinds;
    std::unordered_map<const TypeDesc*, const AssetKind*> byType;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

std::string lowerExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

// The audio clip: its name, and its length when the header says it (WAV). The other formats
// are compressed; the device backend decodes them and knows their length itself.
void fillAudioClip(const std::string& name, const std::filesystem::path& file, void* record) {
    const std::string ext = lowerExtension(file);
    float length = 0;
    if (ext == ".wav") {
        length = static_cast<float>(wavLength(file));
    } else if (ext != ".ogg" && ext != ".mp3" && ext != ".flac") {
        throw std::runtime_error(
            "not an audio file: audio clips are .wav, .ogg, .mp3 or .flac, not " +
            (ext.empty() ? std::string("a file without extension") : ext));
    }
    auto& clip = *static_cast<AudioClip*>(record);
    clip.name = name;
    clip.length = length;
}

}  // namespace

void registerAssetKind(const TypeDesc& recordType, AssetFiller filler, AssetRecordMaker make) {
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    r.kinds.push_back({std::move(filler), std::move(make)});
    r.byType[&recordType] = &r.kinds.back();
}

const AssetKind* assetKind(const TypeDesc& recordType) {
    Registry& r = registry();
    std::shared_lock lock(r.mutex);
    const auto it = r.byType.find(&recordType);
    return it == r.byType.end() ? nullptr : it->second;
}

const AssetFiller* assetFiller(const TypeDesc& recordType) {
    const AssetKind* kind = assetKind(recordType);
    return kind ? &kind->fill : nullptr;
}

void registerEngineAssetKinds() {
    static std::once_flag once;
    std::call_once(once, [] { registerAssetKind<AudioClip>(fillAudioClip); });
}

}  // namespace engine::content
