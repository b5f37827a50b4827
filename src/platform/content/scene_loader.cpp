/*
 * Turns scene and prefab entries of the content index into objects in a detached tree, with one
 * builder behind two modes. The load methods give the builder a fault sink without a list, so the
 * first fault leaves as a ContentError. The collect methods give it a vector, so faults pile up
 * and come back as the result. In both modes a name is looked up first, the JSON is read next and
 * the build runs last. The loader holds only a shared const index, and each call makes its own
 * builder and sink.
 */
#include "platform/content/scene_loader.h"

#include "platform/content/asset_kinds.h"
#include "platform/content/object_builder.h"
#include "platform/core/scene_manager.h"

namespace engine::content {

namespace {

// A scene name that is not in the index: the fault is the name, not any file.
Problem noScene(std::string why) {
    return {"scenes", "", std::move(why)};
}

}  // namespace

SceneLoader::SceneLoader(std::shared_ptr<const ContentIndex> index) : index_(std::move(index)) {
    // The engine layer's asset kinds are there before any load can ask for them.
    registerEngineAssetKinds();
}

void SceneLoader::loadScene(std::string_view name, DetachedScene& scene,
                            LoadProgress* progress) const {
    std::string why;
    const ContentIndex::Entry* entry = index_->scene(name, &why);
    if (!entry) throw ContentError(noScene(std::move(why)));
    // Checked before the file is read. A cancelled load returns normally and leaves `scene` as it
    // was, so the caller has to ask `progress` whether the load really finished.
    if (progress && progress->cancelled()) return;
    const JsonDocument document = JsonDocument::read(entry->path, entry->file);
    loadSceneDocument(document, scene, progress);
}

void SceneLoader::loadSceneDocument(const JsonDocument& document, DetachedScene& scene,
                                    LoadProgress* progress) const {
    if (progress) progress->report(0.1f);
    detail::Faults faults;
    detail::Build build(*index_, scene, faults, progress);
    // Only cancellation ends here; a ContentError passes through to the caller. After a cancel the
    // tree may be partly built and must not be adopted.
    try {
        build.buildScene(document, nullptr);
    } catch (const detail::BuildCancelled&) {
    }
}

std::vector<Problem> SceneLoader::collectScene(std::string_view name, DetachedScene& scene,
                                               BuildRecord* record) const {
    std::string why;
    const ContentIndex::Entry* entry = index_->scene(name, &why);
    if (!entry) return {noScene(std::move(why))};
    // Set before the read, so the record names its file even when the JSON text turns out to be
    // malformed.
    if (record) record->file = entry->file;
    try {
        const JsonDocument document = JsonDocument::read(entry->path, entry->file);
        return collectSceneDocument(document, scene, record);
    } catch (const ContentError& e) {  // the JSON text itself: nothing of the file is built
        return {e.problem()};
    }
}

std::vector<Problem> SceneLoader::collectSceneDocument(const JsonDocument& document,
                                                       DetachedScene& scene,
                                                       BuildRecord* record) const {
    std::vector<Problem> problems;
    // The sink keeps a pointer to `problems`, so the vector is declared first and is returned only
    // after the build has filled it.
    detail::Faults faults(&problems);
    detail::Build build(*index_, scene, faults, nullptr);
    build.buildScene(document, record);
    return problems;
}

std::vector<Problem> SceneLoader::collectPrefab(std::string_view name, DetachedScene& scene,
                                                BuildRecord* record) const {
    std::vector<Problem> problems;
    std::string why;
    const ContentIndex::Entry* entry = index_->prefab(name, &why);
    if (!entry) return {Problem{"prefabs", "", std::move(why)}};
    detail::Faults faults(&problems);
    detail::Build build(*index_, scene, faults, nullptr);
    build.buildPrefab(*entry, record);
    return problems;
}

void registerScenes(std::shared_ptr<const ContentIndex> index, SceneManager& scenes) {
    auto loader = std::make_shared<const SceneLoader>(index);
    for (const ContentIndex::Entry* entry : index->all(ContentIndex::Kind::Scene)) {
        // The source shares ownership of the loader, which holds the index in turn, so both live
        // as long as any registered source does.
        scenes.registerSource(entry->name, [loader, name = entry->name](DetachedScene& scene,
                                                                        LoadProgress& progress) {
            loader->loadScene(name, scene, &progress);
        });
    }
}

}  // namespace engine::content
