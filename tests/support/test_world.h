#pragma once
// The test world: an engine with the headless services, built in code, stepped with a fixed
// frame time, and read the way a player or designer would see it: log lines, positions,
// store values, widget state, adverts and sounds.
//
//     TestWorld w;
//     auto& go = w.make("Player");
//     auto& r = go.addComponent<Recorder>();
//     w.pressKey("e");
//     w.step();            // one frame
//     EXPECT_TRUE(w.logged("In Trigger Enter"));
#include <memory>
#include <string>
#include <string_view>

#include "contact_injector.h"
#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/packages/ads/simulated_mediation.h"

namespace testworld {

struct TestWorldOptions {
    double frameTime = 1.0 / 60.0;
    std::uint64_t seed = 1;
};

class TestWorld {
public:
    explicit TestWorld(TestWorldOptions options = {});
    ~TestWorld();

    engine::Engine& engine() { return *engine_; }
    engine::Log& log() { return engine_->log(); }
    engine::Input& input() { return *input_; }
    engine::App& app() { return *app_; }
    engine::SimulatedMediation& adverts() { return *adverts_; }
    ContactInjector& contacts() { return *contacts_; }

    // A new active object (a root, or under `parent`).
    engine::GameObject& make(std::string name, engine::GameObject* parent = nullptr);

    void step(int frames = 1);
    // Steps whole frames until at least `seconds` of unscaled time have passed.
    void advance(double seconds);
    void setFrameTime(double seconds) { frameTime_ = seconds; }
    double frameTime() const { return frameTime_; }

    // Keys take effect at the next frame: pressed until released, or for one frame (tap).
    void pressKey(std::string_view key) { input_->queueKeyDown(key); }
    void releaseKey(std::string_view key) { input_->queueKeyUp(key); }
    void tapKey(std::string_view key);

    // Contacts, reported at the next fixed step as physics reports them.
    void beginContact(engine::Collider& a, engine::Collider& b) { contacts_->begin(a, b); }
    void endContact(engine::Collider& a, engine::Collider& b) { contacts_->end(a, b); }

    bool logged(std::string_view exactLine) const { return engine_->log().contains(exactLine); }
    bool loggedPart(std::string_view fragment) const { return engine_->log().mentions(fragment); }
    std::size_t errorCount() const;

private:
    std::unique_ptr<engine::Engine> engine_;
    engine::Input* input_ = nullptr;
    engine::App* app_ = nullptr;
    engine::SimulatedMediation* adverts_ = nullptr;
    ContactInjector* contacts_ = nullptr;
    double frameTime_;
};

}  // namespace testworld
