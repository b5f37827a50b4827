// What reading a scene costs, against baselines measured in the same run: simdjson's DOM parse
// of the same text (the floor: the loader parses with it, then builds), and the same objects
// built from an nlohmann-json tree by a plain builder (content_bench_nlohmann.cpp). Two
// inputs: the generated scene of 20,000 objects (about 10 MB) and the game's MainScene.
//
// Every side starts from the file's text in memory, and a built tree is destroyed outside the
// timed part. The ratio benchmarks run both sides turn about, so that a busy machine slows
// them alike; their counters are the figures to report:
//   BM_Ratio_OursOverSimdjson   rate_vs_simdjson = simdjson time / our time   (target >= 0.3),
//                               simdjson with a parser kept warm across parses, as the loader
//                               keeps its own (a small pool per thread); rate_vs_fresh_parser
//                               is against a new parser per file, for reference
//   BM_Ratio_NlohmannOverOurs   speedup = nlohmann time / our time            (target >= 5);
//                               skipped unless both make as many objects and components
//   BM_MemoryPerObject          bytes the built tree holds per object
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <simdjson.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "content_bench_support.h"
#include "game/game_types.h"
#include "platform/content/content_index.h"
#include "platform/content/json_document.h"
#include "platform/content/scene_loader.h"
#include "platform/core/detached_scene.h"
#include "platform/core/engine.h"
#include "platform/runtime/runtime.h"

// ---- allocation counting: every operator new of the binary, on any thread, while the
// memory benchmark has it on (counting costs time, which the timed benchmarks must not pay) ----

namespace {
std::atomic<std::uint64_t> gAllocated{0}, gFreed{0}, gCalls{0};
std::atomic<bool> gCounting{false};

void* counted(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocated.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
        gCalls.fetch_add(1, std::memory_order_relaxed);
    }
    return p;
}
void uncounted(void* p) noexcept {
    if (!p) return;
    if (gCounting.load(std::memory_order_relaxed))
        gFreed.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void operator delete(void* p) noexcept {
    uncounted(p);
}
void operator delete[](void* p) noexcept {
    uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    uncounted(p);
}

namespace contentbench {
AllocationCounts allocationCounts() {
    return {gAllocated.load(), gFreed.load(), gCalls.load()};
}
}  // namespace contentbench

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using engine::DetachedScene;
using engine::Engine;
using engine::content::ContentIndex;
using engine::content::JsonDocument;
using engine::content::SceneLoader;
using namespace contentbench;

double nanosSince(Clock::time_point t) {
    return std::chrono::duration<double, std::nano>(Clock::now() - t).count();
}

// One input: a scene's text, the index it resolves names in, and a loader over that index.
struct Input {
    std::string file;  // as messages name it
    std::string text;
    std::shared_ptr<const ContentIndex> index;
    std::optional<SceneLoader> loader;
};

Engine& engineForBuilds() {
    static Engine* engine = [] {
        engine::registerEngineTypes();
        outrider::registerGameTypes();
        return new Engine();  // lives as long as the program, as the trees it owns do
    }();
    return *engine;
}

// 0: the generated scene; 1: the game's MainScene. Null when the file is not there.
const Input* input(std::int64_t which) {
    static const std::optional<Input> inputs[2] = {
        [] {
            const GeneratedContent& g = generatedContent();
            auto index = std::make_shared<const ContentIndex>(ContentIndex::scan(g.root));
            return std::optional<Input>(
                Input{"scenes/Big.scene.json", g.sceneText, index, SceneLoader(index)});
        }(),
        []() -> std::optional<Input> {
            const fs::path root = OUTRIDER_CONTENT_DIR;
            const fs::path file = root / "scenes" / "MainScene.scene.json";
            if (!fs::exists(file)) return std::nullopt;
            auto index = std::make_shared<const ContentIndex>(ContentIndex::scan(root));
            return Input{"scenes/MainScene.scene.json", readFile(file), index, SceneLoader(index)};
        }()};
    engineForBuilds();
    return inputs[which] ? &*inputs[which] : nullptr;
}

const Input* inputOrSkip(benchmark::State& state) {
    const Input* in = input(state.range(0));
    if (!in) state.SkipWithError("content/scenes/MainScene.scene.json is not there");
    return in;
}

// simdjson's DOM parse alone, with the parser given (fresh or kept warm).
void simdjsonParse(const Input& in, simdjson::dom::parser& parser) {
    simdjson::dom::element root;
    if (parser.parse(in.text.data(), in.text.size(), true).get(root) != simdjson::SUCCESS)
        std::abort();
    benchmark::DoNotOptimize(root);
}
void simdjsonParseFresh(const Input& in) {
    simdjson::dom::parser parser;  // a fresh parser per file (the reference figure)
    simdjsonParse(in, parser);
}

// Our parse and build; the tree goes when `scene` does.
std::size_t oursBuild(const Input& in, DetachedScene& scene) {
    const JsonDocument document = JsonDocument::parse(in.text, in.file);
    in.loader->loadSceneDocument(document, scene);
    return scene.objectCount();
}
std::size_t nlohmannBuild(const Input& in, DetachedScene& scene) {
    buildWithNlohmann(in.text, *in.index, scene);
    return scene.objectCount();
}

// Nanoseconds of `build` into a new tree; the tree is destroyed after the clock stops.
template <class Build>
double timedBuild(const Input& in, Build&& build, std::size_t* objects = nullptr) {
    const auto t = Clock::now();
    auto scene = std::make_unique<DetachedScene>(engineForBuilds());
    const std::size_t made = build(in, *scene);
    const double ns = nanosSince(t);
    if (objects) *objects = made;
    return ns;
}

// Objects and components of a tree, templates included: both builders must make the same.
std::pair<std::size_t, std::size_t> countTree(const DetachedScene& scene) {
    std::size_t objects = 0, components = 0;
    std::vector<const engine::Transform*> todo;
    for (const auto* list : {&scene.roots(), &scene.templates()})
        for (const engine::GameObject* o : *list) todo.push_back(&o->transform());
    while (!todo.empty()) {
        const engine::Transform* t = todo.back();
        todo.pop_back();
        ++objects;
        components += t->gameObject().components().size();
        for (std::size_t i = 0; i < t->childCount(); ++i) todo.push_back(t->child(i));
    }
    return {objects, components};
}

// Skips the benchmark when the two builders do not make the same tree from the input.
bool sameTrees(benchmark::State& state, const Input& in) {
    DetachedScene ours(engineForBuilds()), theirs(engineForBuilds());
    oursBuild(in, ours);
    nlohmannBuild(in, theirs);
    if (countTree(ours) == countTree(theirs)) return true;
    state.SkipWithError("the nlohmann builder makes another tree than the loader");
    return false;
}

void BM_Baseline_SimdjsonParse(benchmark::State& state) {
    const Input* in = inputOrSkip(state);
    if (!in) return;
    for (auto _ : state) simdjsonParseFresh(*in);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(in->text.size()));
}
BENCHMARK(BM_Baseline_SimdjsonParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A parse and build timed alone: ours or the nlohmann builder's.
template <std::size_t (*Build)(const Input&, DetachedScene&)>
void parseAndBuild(benchmark::State& state) {
    const Input* in = inputOrSkip(state);
    if (!in) return;
    std::size_t objects = 0;
    for (auto _ : state) state.SetIterationTime(timedBuild(*in, Build, &objects) / 1e9);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(in->text.size()));
    state.counters["objects"] = static_cast<double>(objects);
}
void BM_Ours_ParseAndBuild(benchmark::State& state) {
    parseAndBuild<oursBuild>(state);
}
BENCHMARK(BM_Ours_ParseAndBuild)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The parse alone, through JsonDocument: what the build adds is the rest of BM_Ours_ParseAndBuild.
void BM_Ours_ParseOnly(benchmark::State& state) {
    const Input* in = inputOrSkip(state);
    if (!in) return;
    for (auto _ : state) {
        const JsonDocument document = JsonDocument::parse(in->text, in->file);
        benchmark::DoNotOptimize(document.root());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(in->text.size()));
}
BENCHMARK(BM_Ours_ParseOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Nlohmann_ParseAndBuild(benchmark::State& state) {
    parseAndBuild<nlohmannBuild>(state);
}
BENCHMARK(BM_Nlohmann_ParseAndBuild)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Turn about: our parse and build, then the other side (its nanoseconds), once per iteration.
template <class Other>
std::pair<double, double> turnAbout(benchmark::State& state, const Input& in, Other&& other) {
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        ours += timedBuild(in, oursBuild);
        theirs += other();
    }
    return {ours, theirs};
}

void BM_Ratio_OursOverSimdjson(benchmark::State& state) {
    const Input* in = inputOrSkip(state);
    if (!in) return;
    simdjson::dom::parser reused;  // simdjson at its best: buffers already sized and touched
    double warm = 0;
    const auto [ours, fresh] = turnAbout(state, *in, [&] {
        auto t = Clock::now();
        simdjsonParseFresh(*in);
        const double ns = nanosSince(t);
        t = Clock::now();
        simdjsonParse(*in, reused);
        warm += nanosSince(t);
        return ns;
    });
    const double n = static_cast<double>(state.iterations());
    const double mb = static_cast<double>(in->text.size()) / 1e6;
    state.counters["rate_vs_simdjson"] = warm / ours;  // target >= 0.3
    state.counters["rate_vs_fresh_parser"] = fresh / ours;
    state.counters["ours_MBps"] = mb / (ours / n / 1e9);
    state.counters["simdjson_MBps"] = mb / (fresh / n / 1e9);
    state.counters["reused_parser_MBps"] = mb / (warm / n / 1e9);
    state.counters["ours_ms"] = ours / n / 1e6;
}
BENCHMARK(BM_Ratio_OursOverSimdjson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Ratio_NlohmannOverOurs(benchmark::State& state) {
    const Input* in = inputOrSkip(state);
    if (!in || !sameTrees(state, *in)) return;
    const auto [ours, nloh] = turnAbout(state, *in, [&] { return timedBuild(*in, nlohmannBuild); });
    const double n = static_cast<double>(state.iterations());
    state.counters["speedup"] = nloh / ours;  // target >= 5
    state.counters["ours_ms"] = ours / n / 1e6;
    state.counters["nlohmann_ms"] = nloh / n / 1e6;
}
BENCHMARK(BM_Ratio_NlohmannOverOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What the built tree holds: bytes from operator new still live once the build is over and
// the document is gone, per object; and what the build allocated in all, transient included.
void BM_MemoryPerObject(benchmark::State& state) {
    const Input* in = inputOrSkip(state);
    if (!in) return;
    double held = 0, allocated = 0, calls = 0, objects = 0, parse = 0;
    gCounting = true;
    for (auto _ : state) {
        auto* scene = new DetachedScene(engineForBuilds());
        const AllocationCounts before = allocationCounts();
        AllocationCounts parsed;
        {
            const JsonDocument document = JsonDocument::parse(in->text, in->file);
            parsed = allocationCounts();
            in->loader->loadSceneDocument(document, *scene);
        }
        const AllocationCounts after = allocationCounts();
        parse = static_cast<double>(parsed.allocated - before.allocated);
        objects = static_cast<double>(scene->objectCount());
        held = static_cast<double>((after.allocated - before.allocated) -
                                   (after.freed - before.freed)) /
               objects;
        allocated = static_cast<double>(after.allocated - before.allocated) / objects;
        calls = static_cast<double>(after.calls - before.calls) / objects;
        delete scene;
    }
    gCounting = false;
    state.counters["bytes_per_object"] = held;
    state.counters["allocated_per_object"] = allocated;
    state.counters["allocations_per_object"] = calls;
    state.counters["parse_allocated_MB"] = parse / 1e6;  // the document's parser and buffers
    state.counters["objects"] = objects;
}
BENCHMARK(BM_MemoryPerObject)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
