/*
 * Builds an engine on an in-memory store and moves its time forward by running whole frames of one
 * chosen length. The stepping methods all go through runFrame and differ in what stops them: a
 * frame count, a change in fixed time, or an amount of unscaled time. Input queued between steps
 * waits for the next frame.
 */
#include "test_world.h"

#include <algorithm>
#include <stdexcept>

namespace testworld {

namespace {
engine::RuntimeOptions headless(const TestWorldOptions& o) {
    engine::RuntimeOptions r;
    r.seed = o.seed;
    r.store = engine::RuntimeOptions::StoreKind::Memory;
    return r;
}
}  // namespace

TestWorld::TestWorld(TestWorldOptions options)
    : rt_(engine::makeRuntime(headless(options))), frameTime_(options.frameTime) {
    contacts_ = &rt_.engine->addService<ContactInjector>();
}

TestWorld::~TestWorld() = default;

engine::GameObject& TestWorld::at(std::string_view path) const {
    if (engine::GameObject* o = rt_.engine->findByPath(path)) return *o;
    throw std::runtime_error("no object at '" + std::string(path) + "'");
}

engine::GameObject& TestWorld::make(std::string name, engine::GameObject* parent) {
    return rt_.engine->createObject(std::move(name), parent ? &parent->transform() : nullptr);
}

void TestWorld::step(int frames) {
    for (int i = 0; i < frames; ++i) rt_.engine->runFrame(frameTime_);
}

void TestWorld::stepFixed() {
    const double before = rt_.engine->time().fixedTime();
    // A bound, so that a time scale of 0 (no fixed steps at all) cannot hang a test.
    for (int i = 0; i < 100000 && rt_.engine->time().fixedTime() == before; ++i)
        rt_.engine->runFrame(frameTime_);
}

void TestWorld::advance(double seconds) {
    // The small allowance absorbs rounding: six frames of 1/60 may add up to slightly less than
    // 0.1, and without it advance(0.1) could run a seventh.
    const double end = rt_.engine->time().unscaledTime() + seconds - engine::kTimeEpsilon;
    while (rt_.engine->time().unscaledTime() < end) rt_.engine->runFrame(frameTime_);
}

// Both events are queued before the same frame, so no step is needed between them.
void TestWorld::tapKey(std::string_view key) {
    rt_.input->queueKeyDown(key);
    rt_.input->queueKeyUp(key);
}

std::size_t TestWorld::errorCount() const {
    const auto& lines = rt_.engine->log().lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(),
                      [](const engine::LogLine& l) { return l.level == engine::LogLevel::Error; }));
}

}  // namespace testworld
