// What a steady headless frame of the gameplay scene costs, and how that cost grows with the
// world: MainScene as shipped (1x) and with its static scenery copied 63 more times (64x),
// stepped side by side in one run, a frame of each per iteration, so a busy machine slows both
// alike. Static scenery is every tree in the scene of untagged meshes and colliders only
// (ground, buildings, props), taken whole where its parent is more than that: copies of it, under
// the same parent, add objects that nothing should look at every frame. The copies stand on a grid
// far away from the play area, so that nothing meets them.
//
// Reported: the 1x frame's time, and the counters `ns_1x`, `ns_64x`, `static_objects` (in the
// 1x world), `ns_per_static_object` (the growth from 1x to 64x over the objects added) and
// `instructions_1x` / `instructions_64x` (user-space instructions per frame, from the
// processor's counter through perf_event_open; -1 where the kernel does not allow it).
#include <benchmark/benchmark.h>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench_smoke.h"
#include "game/attach_game.h"
#include "game/game_types.h"
#include "platform/content/content_index.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kCopies = 63;
constexpr float kCopySpacing = 2000.f;  // m between copies, and from the play area

// Counts this thread's user-space instructions; `valid()` is false where the kernel refuses.
class InstructionCounter {
public:
    InstructionCounter() {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof(attr);
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
        if (fd_ >= 0) ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
    }
    ~InstructionCounter() {
        if (fd_ >= 0) close(fd_);
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;
    bool valid() const { return fd_ >= 0; }
    std::uint64_t read() const {
        std::uint64_t value = 0;
        if (fd_ < 0 || ::read(fd_, &value, sizeof(value)) != sizeof(value)) return 0;
        return value;
    }

private:
    int fd_ = -1;
};

// What static scenery is made of: meshes and colliders that nothing moves.
const std::set<std::string, std::less<>> kSceneryTypes = {"Transform",       "MeshRenderer",
                                                          "BoxCollider",     "SphereCollider",
                                                          "CapsuleCollider", "MeshCollider"};

bool isStaticScenery(const engine::GameObject& root) {
    bool still = true;
    auto visit = [&](auto& self, const engine::GameObject& o) -> void {
        if (!o.compareTag("Untagged")) still = false;
        for (const auto& c : o.components())
            if (!kSceneryTypes.contains(c->type().name())) still = false;
        for (std::size_t i = 0; still && i < o.transform().childCount(); ++i)
            self(self, o.transform().child(i)->gameObject());
    };
    visit(visit, root);
    return still;
}

std::size_t objectsIn(const engine::GameObject& root) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < root.transform().childCount(); ++i)
        n += objectsIn(root.transform().child(i)->gameObject());
    return n;
}

struct GameplayWorld {
    engine::Runtime runtime;
    std::size_t staticObjects = 0;

    engine::Engine& engine() { return *runtime.engine; }

    explicit GameplayWorld(int copies) {
        engine::RuntimeOptions options;
        options.store = engine::RuntimeOptions::StoreKind::Memory;
        runtime = engine::makeRuntime(options);
        engine::Engine& e = *runtime.engine;
        static const auto index = std::make_shared<engine::content::ContentIndex>(
            engine::content::ContentIndex::scan(OUTRIDER_REPOSITORY_CONTENT));
        outrider::attachGame(e, index);
        e.scenes().setFinishLoadsEachFrame(true);
        e.scenes().loadScene("MainScene");
        e.runFrame(kFrame);
        std::vector<engine::GameObject*> scenery;
        auto gather = [&](auto& self, engine::GameObject& o) -> void {
            if (isStaticScenery(o)) {
                scenery.push_back(&o);
                staticObjects += objectsIn(o);
                return;
            }
            for (std::size_t i = 0; i < o.transform().childCount(); ++i)
                self(self, o.transform().child(i)->gameObject());
        };
        for (engine::GameObject* root : e.sceneRoots()) gather(gather, *root);
        for (int copy = 1; copy <= copies; ++copy) {
            const glm::vec3 offset(kCopySpacing * static_cast<float>(copy % 8 + 1), 0.f,
                                   kCopySpacing * static_cast<float>(copy / 8 + 1));
            for (engine::GameObject* root : scenery)
                e.instantiate(*root, root->transform().position() + offset,
                              root->transform().rotation(), root->transform().parent());
        }
        for (int i = 0; i < 180; ++i) e.runFrame(kFrame);  // the fade over, everything settled
    }
};

// One frame of each world, through functions of their own (each counts its frames, so that the
// linker cannot fold them into one) so that a callgrind run can read the instructions of each:
//     OUTRIDER_BENCH_SMOKE=1 valgrind --tool=callgrind --toggle-collect='*frameOfSmallWorld*'
//         build/release/bench/core_bench --benchmark_filter=Gameplay
// counts the 1x world's frames only (the log says how many were collected).
int smallFrames = 0, largeFrames = 0;
[[gnu::noinline]] void frameOfSmallWorld(engine::Engine& e) {
    ++smallFrames;
    e.runFrame(kFrame);
}
[[gnu::noinline]] void frameOfLargeWorld(engine::Engine& e) {
    ++largeFrames;
    e.runFrame(kFrame);
}

void BM_GameplayFrame(benchmark::State& state) {
    outrider::registerGameTypes();
    GameplayWorld small(0);
    GameplayWorld large(kCopies);
    InstructionCounter counter;
    using Clock = std::chrono::steady_clock;
    double smallSeconds = 0, largeSeconds = 0;
    std::uint64_t smallInstructions = 0, largeInstructions = 0;
    for (auto _ : state) {
        std::uint64_t i0 = counter.read();
        Clock::time_point t = Clock::now();
        frameOfSmallWorld(small.engine());
        Clock::time_point t1 = Clock::now();
        std::uint64_t i1 = counter.read();
        frameOfLargeWorld(large.engine());
        Clock::time_point t2 = Clock::now();
        std::uint64_t i2 = counter.read();
        smallSeconds += std::chrono::duration<double>(t1 - t).count();
        largeSeconds += std::chrono::duration<double>(t2 - t1).count();
        smallInstructions += i1 - i0;
        largeInstructions += i2 - i1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t).count());
    }
    const double n = static_cast<double>(state.iterations());
    const double added = static_cast<double>(small.staticObjects) * kCopies;
    state.counters["ns_1x"] = smallSeconds / n * 1e9;
    state.counters["ns_64x"] = largeSeconds / n * 1e9;
    state.counters["static_objects"] = static_cast<double>(small.staticObjects);
    state.counters["ns_per_static_object"] = (largeSeconds - smallSeconds) / n * 1e9 / added;
    state.counters["instructions_1x"] =
        counter.valid() ? static_cast<double>(smallInstructions) / n : -1;
    state.counters["instructions_64x"] =
        counter.valid() ? static_cast<double>(largeInstructions) / n : -1;
    state.counters["objects_64x"] = static_cast<double>(large.engine().objectCount());
}
BENCHMARK(BM_GameplayFrame)
    ->UseManualTime()
    ->Iterations(benchsmoke::iterations(3000))
    ->Repetitions(benchsmoke::repetitions(3))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
