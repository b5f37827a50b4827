// What combat costs a frame, and whether a long fight holds its memory.
//
// The field: a 200 m square of ground with a navigation mesh and the player in the middle. The
// crowd: 200 wolves on a 20 x 10 grid 4 m apart (NavMeshAgent, a capsule on a kinematic body,
// CharacterStatus, EnemyAI that notices the player anywhere on the field), so every wolf
// paths, chases and bites. The shots: 7 stones a frame leave the field's edge across the crowd
// at chest height and live 1.2 s, so about 500 fly at once. They pass through (`penetrate`)
// and everyone is invulnerable, so the crowd and the shot count stay as they are and every
// hit still goes through the side rule and the damage call.
//
// BM_CombatFrame times a frame of that field against a frame of the same field with neither
// wolves nor stones, in turns; "combat_us" is the difference, whose budget is 2 ms.
// BM_CombatMemory plays 10 minutes of game time and reports the resident set: its peak, and
// its growth from the end of the first minute to the end of the tenth.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <glm/vec3.hpp>

#include "bench_smoke.h"
#include "combat/projectiles.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/packages/rpg/ai_mode_set.h"
#include "platform/packages/rpg/bullet_status.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/enemy_ai.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetSeconds = 2e-3;
constexpr int kWolvesAcross = 20, kWolvesDeep = 10;
constexpr int kShotsPerFrame = 7;  // x 72 frames of life: about 500 in the air
constexpr float kShotLife = 1.2f;
constexpr float kHalfField = 100.f;

struct Field {
    engine::Runtime rt;
    engine::GameObject* stone = nullptr;  // the inactive shot template
    int fired = 0;

    explicit Field(bool fight) : rt(makeRuntimeInMemory()) {
        engine::Engine& e = *rt.engine;
        engine::GameObject& ground = e.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<engine::BoxCollider>().size = {2 * kHalfField, 1, 2 * kHalfField};
        e.createObject("Navigation").addComponent<engine::NavMeshSurface>();

        engine::GameObject& player = e.createObject("Player");
        player.setTag("Player");
        player.transform().setPosition({0, 0.05f, 0});
        player.addComponent<engine::CharacterController>();
        player.addComponent<engine::CharacterStatus>().invulnerable = true;

        if (fight) {
            for (int i = 0; i < kWolvesAcross; ++i)
                for (int j = 0; j < kWolvesDeep; ++j) wolf(e, {-38.f + 4.f * i, 0, 10.f + 4.f * j});
            stone = &makeStone(e);
        }
        for (int i = 0; i < 60; ++i) e.runFrame(kFrame);  // the mesh bakes, the wolves set off
        if (fight)
            for (int i = 0; i < 80; ++i) frame();  // the sky fills with stones
    }

    static engine::Runtime makeRuntimeInMemory() {
        engine::RuntimeOptions o;
        o.store = engine::RuntimeOptions::StoreKind::Memory;
        return engine::makeRuntime(o);
    }

    static void wolf(engine::Engine& e, glm::vec3 at) {
        engine::GameObject& o = e.createObject("Wolf");
        o.setTag("Enemy");
        o.transform().setPosition(at);
        auto& agent = o.addComponent<engine::NavMeshAgent>();
        agent.speed = 3.5f;
        agent.radius = 0.4f;
        auto& body = o.addComponent<engine::CapsuleCollider>();
        body.center = {0, 0.6f, 0};
        body.radius = 0.4f;
        body.height = 1.2f;
        auto& rb = o.addComponent<engine::Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        o.addComponent<engine::CharacterStatus>().invulnerable = true;
        auto& ai = o.addComponent<engine::EnemyAI>();
        ai.detectRange = 3 * kHalfField;
        engine::AiModeSet bite;
        bite.approachDistance = 1.8f;
        bite.speed = 3.5f;
        bite.attackDelay = 0.8f;
        ai.modes = {bite};
    }

    static engine::GameObject& makeStone(engine::Engine& e) {
        engine::GameObject& o = e.createObject("Stone");
        o.transform().setPosition({0, -30, 0});
        auto& rb = o.addComponent<engine::Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        auto& shape = o.addComponent<engine::SphereCollider>();
        shape.isTrigger = true;
        shape.radius = 0.3f;
        auto& status = o.addComponent<engine::BulletStatus>();
        status.shooterTag = "Player";
        status.totalDamage = 10;
        status.penetrate = true;
        auto& shot = o.addComponent<outrider::BulletShotC>();
        shot.Speed = 25;
        shot.duration = kShotLife;
        o.setActive(false);
        return o;
    }

    // Fires this frame's stones from the south edge of the crowd, northwards through it, then
    // steps the frame.
    void frame() {
        engine::Engine& e = *rt.engine;
        if (stone) {
            for (int k = 0; k < kShotsPerFrame; ++k, ++fired) {
                const float x = -40.f + static_cast<float>((fired * 13) % 80);
                engine::GameObject& copy = e.instantiate(*stone, {x, 1.2f, 5.f}, {});
                copy.setActive(true);
            }
        }
        e.runFrame(kFrame);
    }
};

std::size_t liveStones(engine::Engine& e) {
    std::size_t n = 0;
    for (const engine::GameObject* o : e.sceneRoots())
        if (o->name() == "Stone(Clone)" && !o->removalPending()) ++n;
    return n;
}

// Wolves chasing or fighting the player, rather than standing.
std::size_t wolvesAtWork(engine::Engine& e) {
    std::size_t n = 0;
    for (const engine::GameObject* o : e.sceneRoots())
        if (const auto* ai = o->getComponent<engine::EnemyAI>())
            if (ai->state() != engine::AiState::Idle) ++n;
    return n;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_CombatFrame(benchmark::State& state) {
    Field fight(true);
    Field bare(false);
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) {
        return std::chrono::duration<double>(Clock::now() - t).count();
    };
    double fightSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        Clock::time_point t = Clock::now();
        fight.frame();
        const double f = since(t);
        t = Clock::now();
        bare.frame();
        bareSeconds += since(t);
        fightSeconds += f;
        state.SetIterationTime(f);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["bare_us"] = bareSeconds / frames * 1e6;
    state.counters["combat_us"] = (fightSeconds - bareSeconds) / frames * 1e6;
    state.counters["budget_ratio"] = (fightSeconds - bareSeconds) / frames / kBudgetSeconds;
    state.counters["live_stones"] = static_cast<double>(liveStones(*fight.rt.engine));
    state.counters["wolves_at_work"] = static_cast<double>(wolvesAtWork(*fight.rt.engine));
}

BENCHMARK(BM_CombatFrame)
    ->Iterations(benchsmoke::iterations(1200))
    ->Repetitions(benchsmoke::repetitions(5))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_CombatMemory(benchmark::State& state) {
    constexpr int kMinute = 60 * 60;  // frames
    const int minutes = benchsmoke::smokeRun() ? 1 : 10;
    for (auto _ : state) {
        Field fight(true);
        double afterFirstMinute = 0, peak = 0;
        for (int minute = 1; minute <= minutes; ++minute) {
            for (int i = 0; i < kMinute; ++i) {
                fight.frame();
                if (i % 600 == 0) peak = std::max(peak, residentMegabytes());
            }
            const double now = residentMegabytes();
            peak = std::max(peak, now);
            if (minute == 1) afterFirstMinute = now;
            state.counters["growth_mb"] = now - afterFirstMinute;
        }
        state.counters["peak_rss_mb"] = peak;
        state.counters["live_stones"] = static_cast<double>(liveStones(*fight.rt.engine));
        state.counters["objects"] = static_cast<double>(fight.rt.engine->sceneRoots().size());
    }
}

BENCHMARK(BM_CombatMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
