#include "test_world.h"

#include <algorithm>

namespace testworld {

TestWorld::TestWorld(TestWorldOptions options)
    : engine_(std::make_unique<engine::Engine>(engine::EngineConfig{options.seed})), frameTime_(options.frameTime) {
    engine::Engine& e = *engine_;
    input_ = &e.addService<engine::Input>(e.log());
    contacts_ = &e.addService<ContactInjector>();
    app_ = &e.addService<engine::App>(e.log());
    app_->setQuitHandler([&e] { e.requestQuit(); });
    adverts_ = &e.addService<engine::SimulatedMediation>(e.log(), options.seed);
    e.provideAs<engine::Adverts>(*adverts_);
}

TestWorld::~TestWorld() = default;

engine::GameObject& TestWorld::make(std::string name, engine::GameObject* parent) {
    return engine_->createObject(std::move(name), parent ? &parent->transform() : nullptr);
}

void TestWorld::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->runFrame(frameTime_);
}

void TestWorld::advance(double seconds) {
    const double end = engine_->time().unscaledTime() + seconds - engine::kTimeEpsilon;
    while (engine_->time().unscaledTime() < end) engine_->runFrame(frameTime_);
}

void TestWorld::tapKey(std::string_view key) {
    input_->queueKeyDown(key);
    input_->queueKeyUp(key);
}

std::size_t TestWorld::errorCount() const {
    const auto& lines = engine_->log().lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const engine::LogLine& l) {
        return l.level == engine::LogLevel::Error;
    }));
}

}  // namespace testworld
