#pragma once
// Shared pieces of the content benchmarks: a generated content folder (a scene of 20,000
// objects of real component types, a prefab and a few sound assets), the plain builder that
// makes the same objects from an nlohmann-json tree, and the allocation counters of the
// binary's own operator new.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {
class DetachedScene;
namespace content {
class ContentIndex;
}
}  // namespace engine

namespace contentbench {

// A content folder in a scratch directory, removed when the program ends:
// scenes/Big.scene.json (the generated scene), prefabs/ui/badge.prefab.json and
// assets/audio/{click,win,lose}.wav.
struct GeneratedContent {
    std::filesystem::path root;
    std::filesystem::path scene;  // the generated scene's file
    std::string sceneText;        // its text
    int objectCount = 0;          // objects in the scene, prefab copies included
};
const GeneratedContent& generatedContent();

// The scene's text: `objects` objects in a hierarchy five levels deep.
std::string generateScene(int objects, int* madeObjects);

std::string readFile(const std::filesystem::path& path);

// Builds the objects of a scene file from its nlohmann-json tree through the same engine API
// and registry codecs the scene loader uses: ids, references (resolved once the file is
// built), prefab copies, templates, assets, records, lists and enumerations. It trusts its
// input more than the loader does (no messages with JSON pointers), as a quick tool would.
// Prefab and asset names are looked up in `index`; faults throw std::exception.
void buildWithNlohmann(const std::string& text, const engine::content::ContentIndex& index,
                       engine::DetachedScene& scene);

// Bytes and calls of operator new since the program started, and bytes freed.
struct AllocationCounts {
    std::uint64_t allocated = 0, freed = 0, calls = 0;
};
AllocationCounts allocationCounts();

}  // namespace contentbench
