// The same seed and the same input give the same run, bit for bit: what replays and automatic
// play-throughs rely on.
#include <gtest/gtest.h>

#include <cstring>

#include "test_world.h"

namespace testworld {
namespace {

using engine::Behaviour;
using engine::Routine;

// Wanders by random steps, spawns copies of itself now and then, and removes some later.
struct Wanderer : Behaviour {
    int generation = 0;
    static void describe(engine::TypeInfo<Wanderer>& t) {
        t.name("Wanderer").field("generation", &Wanderer::generation);
    }
    void start() override { startRoutine(wander()); }
    void update() override {
        engine::Random& r = engine().random();
        const float dx =
            r.range(-1.f, 1.f);  // one draw per statement: argument order is unspecified
        const float dz = r.range(-1.f, 1.f);
        transform().translate(glm::vec3(dx, 0, dz) * engine().time().deltaTime(), true);
    }
    Routine wander() {
        for (int i = 0; i < 5; ++i) {
            co_await engine::wait(engine().random().range(0.1f, 0.9f));
            if (generation < 3 && engine().random().range(0, 3) == 0) {
                auto& copy = engine().instantiate(gameObject());
                copy.getComponent<Wanderer>()->generation = generation + 1;
                engine().destroy(copy, engine().random().range(2.f, 12.f));
            }
        }
    }
};

std::vector<std::string> playThrough(std::uint64_t seed) {
    TestWorld w({.seed = seed});
    engine::TypeRegistry::global().add<Wanderer>();
    for (int i = 0; i < 20; ++i) w.make("W" + std::to_string(i)).addComponent<Wanderer>();
    w.pressKey("e");
    w.advance(6.0);
    std::vector<std::string> trace;
    for (engine::GameObject* root : w.engine().sceneRoots()) {
        const glm::vec3 p = root->transform().position();
        std::uint32_t bits[3];
        std::memcpy(bits, &p, sizeof bits);
        trace.push_back(root->name() + " " + std::to_string(bits[0]) + " " +
                        std::to_string(bits[2]));
    }
    trace.push_back("objects " + std::to_string(w.engine().objectCount()));
    return trace;
}

TEST(Determinism, SameSeedSameRunBitForBitAndAnotherSeedAnotherRun) {
    const auto first = playThrough(42);
    EXPECT_EQ(first, playThrough(42));
    EXPECT_NE(first, playThrough(43));
    EXPECT_GT(first.size(), 21u);  // some copies were made and are still about
}

}  // namespace
}  // namespace testworld
