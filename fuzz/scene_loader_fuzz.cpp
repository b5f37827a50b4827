// libFuzzer entry for the scene loader: every input is taken as a scene file's text, parsed
// with JsonDocument and built into a detached tree of one long-lived engine, with the index of
// the game's content folder so that prefab and asset names resolve. A ContentError is the
// expected outcome for almost every input; anything else is a find: a crash, a sanitizer
// report, another exception escaping, an error without a message, progress outside 0..1, or
// objects left alive once the tree is gone.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "game/attach_game.h"
#include "game/game_types.h"
#include "platform/content/content_index.h"
#include "platform/content/json_document.h"
#include "platform/content/scene_loader.h"
#include "platform/core/detached_scene.h"
#include "platform/core/engine.h"
#include "platform/runtime/runtime.h"

namespace {

using namespace engine;
using namespace engine::content;

// The file name errors carry; relative to the content folder like a real scene's.
constexpr const char* kFile = "scenes/Fuzz.scene.json";

struct Harness {
    Engine engine;
    SceneLoader loader;
    Harness() : loader(makeIndex()) { outrider::attachGame(engine); }

    static std::shared_ptr<const ContentIndex> makeIndex() {
        registerEngineTypes();
        outrider::registerGameTypes();
        return std::make_shared<const ContentIndex>(ContentIndex::scan(OUTRIDER_CONTENT_DIR));
    }
};

[[noreturn]] void find(const char* what, const char* detail = "") {
    std::fprintf(stderr, "scene_loader_fuzz: %s %s\n", what, detail);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    const std::size_t liveBefore = objectdb::liveCount();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        LoadProgress progress;
        try {
            const JsonDocument document = JsonDocument::parse(text, kFile);
            DetachedScene scene(harness.engine);
            harness.loader.loadSceneDocument(document, scene, &progress);
        } catch (const ContentError& e) {
            const Problem& p = e.problem();
            if (p.file.empty() || p.message.empty())
                find("a content error without file or message:", e.what());
        }
        const float reached = progress.value();
        if (!(reached >= 0.f && reached <= 1.f)) {
            char value[32];
            std::snprintf(value, sizeof value, "%g", static_cast<double>(reached));
            find("progress outside 0..1:", value);
        }
    }
    if (objectdb::liveCount() != liveBefore) find("objects outlived their detached scene");
    return 0;
}
