// The frame in which a scene takes over from the loading screen, with its navigation mesh built
// as the surface wakes against loaded from a baked file, on the game's own content and on its
// static geometry copied many times over. Run it on one core (taskset -c N) to see what a
// phone's main thread would: the build's worker threads then share that core.
//
// BM_GameScene/<baked>: the game's MainScene, built on a worker thread (a background load, as
//   the loading screen makes it) and then taking over. Time: the takeover frame. Counters:
//   first_frame_ms   from asking for MainScene at once (as `outrider run --scene MainScene`
//                    does) to the end of its first frame
//   menu_first_ms    the same for the menu, in the same iteration
//   first_over_menu  first_frame_ms / menu_first_ms                      (target: <= 2)
//   baked            1 when the mesh came from the baked file
// BM_CopiedWorld/<copies>/<baked>: MainScene's static colliders copied on a grid (64 times:
//   the world grown 64-fold; twice in a smoke run) with its surface, built in the background
//   and taking over. Time: the takeover frame (target: <= 16.7 ms with the baked mesh).
#include <benchmark/benchmark.h>

#include <DetourNavMesh.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_smoke.h"
#include "game/attach_game.h"
#include "game/game_types.h"
#include "platform/content/content_index.h"
#include "platform/content/scene_loader.h"
#include "platform/core/detached_scene.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_mesh_file.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/navigation.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/runtime.h"

namespace {

namespace content = engine::content;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

std::shared_ptr<const content::ContentIndex> gameContent() {
    static const auto index = std::make_shared<const content::ContentIndex>(
        content::ContentIndex::scan(OUTRIDER_BENCH_CONTENT_DIR));
    return index;
}

engine::Runtime quietRuntime() {
    engine::RuntimeOptions o;
    o.store = engine::RuntimeOptions::StoreKind::Memory;
    o.maxKeptLogLines = 100;
    return engine::makeRuntime(o);
}

// Makes `nav` load the baked file at `path` for every scene.
void useBaked(engine::Navigation& nav, const fs::path& path) {
    nav.setBakedMeshes([path](std::string_view) {
        return std::optional<engine::BakedNavMeshFile>({path, path.filename().string()});
    });
}

// Runs frames until `scene` is active; the takeover frame's time in milliseconds.
double takeoverFrame(engine::Engine& e, const std::string& scene) {
    for (int i = 0; i < 1000; ++i) {
        const Clock::time_point t = Clock::now();
        e.runFrame(kFrame);
        const double ms = msSince(t);
        if (e.scenes().activeSceneName() == scene) return ms;
    }
    return -1;
}

// From asking for `scene` at once to the end of its first frame.
double firstFrame(const std::string& scene, bool baked) {
    engine::Runtime rt = quietRuntime();
    outrider::attachGame(*rt.engine, gameContent());
    if (baked)
        useBaked(*rt.navigation, gameContent()->root() / ("assets/navmesh/" + scene + ".navmesh"));
    const Clock::time_point t = Clock::now();
    rt.engine->scenes().loadScene(scene);
    rt.engine->runFrame(kFrame);  // it takes over at the end of this one
    rt.engine->runFrame(kFrame);
    const double ms = msSince(t);
    return rt.engine->scenes().activeSceneName() == scene ? ms : -1;
}

void BM_GameScene(benchmark::State& state) {
    const bool baked = state.range(0) != 0;
    outrider::registerGameTypes();
    double first = 0, menu = 0;
    bool fromFile = false;
    for (auto _ : state) {
        engine::Runtime rt = quietRuntime();
        engine::Engine& e = *rt.engine;
        outrider::attachGame(e, gameContent());
        if (baked)
            useBaked(*rt.navigation, gameContent()->root() / "assets/navmesh/MainScene.navmesh");
        e.scenes().setFinishLoadsEachFrame(true);
        e.scenes().loadSceneAsync("MainScene");
        state.SetIterationTime(takeoverFrame(e, "MainScene") / 1e3);
        fromFile = rt.navigation->meshFromBakedFile();
        state.PauseTiming();
        const double gameplay = firstFrame("MainScene", baked), start = firstFrame("Menu", baked);
        if (gameplay < 0 || start < 0) state.SkipWithError("a scene did not load");
        first += gameplay;
        menu += start;
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = first / n;
    state.counters["menu_first_ms"] = menu / n;
    state.counters["first_over_menu"] = first / menu;
    state.counters["baked"] = fromFile ? 1 : 0;
}

// A static collider of MainScene as it stands once the scene has woken, in world terms.
struct StaticShape {
    enum Kind { Box, Sphere, Capsule } kind;
    glm::vec3 position, scale, center, size;  // size: a box's sides; x radius, y height
    glm::quat rotation;
};

struct WorldCopy {
    std::vector<StaticShape> shapes;
    engine::NavBuildSettings surface;  // its settings
    glm::vec3 min{1e9f}, max{-1e9f};
};

// MainScene's static solid colliders, as the navigation mesh takes them.
const WorldCopy& mainSceneStatics() {
    static const WorldCopy world = [] {
        WorldCopy w;
        outrider::registerGameTypes();
        engine::Runtime rt = quietRuntime();
        outrider::attachGame(*rt.engine, gameContent());
        rt.engine->scenes().loadScene("MainScene");
        rt.engine->runFrame(kFrame);
        for (const auto* s : rt.engine->findObjectsOfType<engine::NavMeshSurface>()) {
            w.surface.agentRadius = s->agentRadius;
            w.surface.agentHeight = s->agentHeight;
            w.surface.agentMaxClimb = s->agentMaxClimb;
            w.surface.agentMaxSlope = s->agentMaxSlope;
            w.surface.cellSize = s->cellSize;
            w.surface.cellHeight = s->cellHeight;
        }
        for (const auto* c : rt.engine->findObjectsOfType<engine::ShapeCollider>()) {
            const engine::GameObject& o = c->gameObject();
            if (c->isTrigger || !c->enabled() || o.getComponentInParent<engine::Rigidbody>() ||
                o.getComponentInParent<engine::CharacterController>() ||
                o.getComponentInParent<engine::NavMeshAgent>())
                continue;
            const engine::Transform& t = o.transform();
            StaticShape s{StaticShape::Box, t.position(), t.lossyScale(),
                          c->center,        {},           t.rotation()};
            if (const auto* box = dynamic_cast<const engine::BoxCollider*>(c)) {
                s.size = box->size;
            } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(c)) {
                s.kind = StaticShape::Sphere;
                s.size = {sphere->radius, 0, 0};
            } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(c)) {
                s.kind = StaticShape::Capsule;
                s.size = {capsule->radius, capsule->height, 0};
            }
            w.shapes.push_back(s);
            w.min = glm::min(w.min, s.position);
            w.max = glm::max(w.max, s.position);
        }
        return w;
    }();
    return world;
}

// The copied world as a scene source: `copies` copies on a square grid, side by side.
void copiedWorld(engine::DetachedScene& scene, int copies) {
    const WorldCopy& w = mainSceneStatics();
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(copies))));
    const float pitch = std::max(w.max.x - w.min.x, w.max.z - w.min.z) + 40.f;
    engine::NavMeshSurface& surface =
        scene.createObject("World").addComponent<engine::NavMeshSurface>();
    surface.agentRadius = w.surface.agentRadius;
    surface.agentHeight = w.surface.agentHeight;
    surface.agentMaxClimb = w.surface.agentMaxClimb;
    surface.agentMaxSlope = w.surface.agentMaxSlope;
    surface.cellSize = w.surface.cellSize;
    surface.cellHeight = w.surface.cellHeight;
    for (int k = 0; k < copies; ++k) {
        const glm::vec3 offset(pitch * static_cast<float>(k % side), 0,
                               pitch * static_cast<float>(k / side));
        for (const StaticShape& s : w.shapes) {
            engine::GameObject& o = scene.createObject("Static");
            o.transform().setLocalPosition(s.position + offset);
            o.transform().setLocalRotation(s.rotation);
            o.transform().setLocalScale(s.scale);
            if (s.kind == StaticShape::Box) {
                auto& c = o.addComponent<engine::BoxCollider>();
                c.center = s.center;
                c.size = s.size;
            } else if (s.kind == StaticShape::Sphere) {
                auto& c = o.addComponent<engine::SphereCollider>();
                c.center = s.center;
                c.radius = s.size.x;
            } else {
                auto& c = o.addComponent<engine::CapsuleCollider>();
                c.center = s.center;
                c.radius = s.size.x;
                c.height = s.size.y;
            }
        }
    }
}

// The baked file of the world copied `copies` times, baked once per run.
fs::path bakedCopiedWorld(int copies) {
    static std::map<int, fs::path> files;
    if (auto it = files.find(copies); it != files.end()) return it->second;
    engine::Runtime rt = quietRuntime();
    rt.engine->scenes().registerSource(
        "Copied",
        [copies](engine::DetachedScene& s, engine::LoadProgress&) { copiedWorld(s, copies); });
    rt.engine->scenes().loadScene("Copied");
    rt.engine->runFrame(kFrame);
    const engine::NavBuildInputs& in = *rt.navigation->lastBuildInputs();
    const fs::path path =
        fs::temp_directory_path() / ("outrider-bench-world-" + std::to_string(copies) + ".navmesh");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << engine::encodeNavMeshFile(
        *rt.navigation->detourMesh(), {in.hash, rt.navigation->polygonCount(), in.colliders});
    files[copies] = path;
    return path;
}

void BM_CopiedWorld(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    const bool baked = state.range(1) != 0;
    outrider::registerGameTypes();
    const fs::path file = baked ? bakedCopiedWorld(copies) : fs::path();
    bool fromFile = false;
    std::size_t polygons = 0;
    for (auto _ : state) {
        engine::Runtime rt = quietRuntime();
        engine::Engine& e = *rt.engine;
        if (baked) useBaked(*rt.navigation, file);
        e.scenes().registerSource(
            "Copied",
            [copies](engine::DetachedScene& s, engine::LoadProgress&) { copiedWorld(s, copies); });
        e.scenes().setFinishLoadsEachFrame(true);
        e.scenes().loadSceneAsync("Copied");
        state.SetIterationTime(takeoverFrame(e, "Copied") / 1e3);
        fromFile = rt.navigation->meshFromBakedFile();
        polygons = rt.navigation->polygonCount();
    }
    state.counters["colliders"] = static_cast<double>(mainSceneStatics().shapes.size()) * copies;
    state.counters["polygons"] = static_cast<double>(polygons);
    state.counters["baked"] = fromFile ? 1 : 0;
    if (baked) {
        std::error_code ec;
        fs::remove(file, ec);
    }
}

BENCHMARK(BM_GameScene)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(benchsmoke::iterations(10))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_CopiedWorld)
    ->Apply([](benchmark::internal::Benchmark* b) {
        const int big = benchsmoke::smokeRun() ? 2 : 64;
        b->Args({1, 0})->Args({1, 1})->Args({big, 0})->Args({big, 1});
    })
    ->Iterations(benchsmoke::smokeRun() ? 1 : 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
