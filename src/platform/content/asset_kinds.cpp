#include "platform/content/asset_kinds.h"

#include <list>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <unordered_map>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/json_document.h"
#include "platform/content/record_file.h"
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

// Keeps the first problem that a record's content rules report, at its place in the file.
class FirstProblem final : public RuleReport {
public:
    explicit FirstProblem(const std::string& file) : file_(file) {}
    void problem(std::string_view where, std::string message) override {
        if (!found)
            found =
                Problem{file_, where.empty() ? "" : "/" + std::string(where), std::move(message)};
    }
    // An asset that loads is used; its warnings are for the checker.
    void warning(std::string_view, std::string) override {}
    std::optional<Problem> found;

private:
    const std::string& file_;
};

// A described record read from a JSON asset file, `name` set to the asset's name (which is why
// the file may not give one). The type's content rules are run on it as well, so a broken
// asset is refused wherever it is used, with its place in its own file; the record is only
// written once all of that has passed.
template <class R>
void fillJsonRecord(const char* kinds, const std::string& name, const std::filesystem::path& path,
                    void* record) {
    const std::string ext = lowerExtension(path);
    if (ext != ".json")
        throw std::runtime_error(std::string("not a JSON file: ") + kinds +
                                 " are .json files, not " +
                                 (ext.empty() ? std::string("a file without extension") : ext));
    const std::string file = "assets/" + name + path.extension().string();
    const JsonDocument document = JsonDocument::read(path, file);
    if (document.root().is_object() && !document.root()["name"].error())
        document.fail("/name",
                      "an asset's name is its file's name ('" + name + "'): leave 'name' out");
    R value{};
    readRecord(document, typeOf<R>(), &value);
    value.name = name;
    FirstProblem report(file);
    for (const RuleDesc& rule : typeOf<R>().rules()) rule.check(&value, report);
    if (report.found) throw ContentError(*report.found);
    *static_cast<R*>(record) = std::move(value);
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
    std::call_once(once, [] {
        registerAssetKind<AudioClip>(fillAudioClip);
        registerAssetKind<AnimatorController>(
            [](const std::string& name, const std::filesystem::path& file, void* record) {
                fillJsonRecord<AnimatorController>("animator controllers", name, file, record);
            });
        registerAssetKind<AnimationClip>(
            [](const std::string& name, const std::filesystem::path& file, void* record) {
                fillJsonRecord<AnimationClip>("animation clips", name, file, record);
            });
    });
}

}  // namespace engine::content
