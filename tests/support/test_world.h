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
#include <stdexcept>
#include <string>
#include <string_view>

#include "contact_injector.h"
#include "platform/app/app.h"
#include "platform/audio/audio.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/nav/navigation.h"
#include "platform/packages/ads/simulated_mediation.h"
#include "platform/physics/physics.h"
#include "platform/runtime/runtime.h"
#include "platform/store/store.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui_events.h"

namespace testworld {

struct TestWorldOptions {
    double frameTime = 1.0 / 60.0;
    std::uint64_t seed = 1;
};

class TestWorld {
public:
    explicit TestWorld(TestWorldOptions options = {});
    ~TestWorld();

    engine::Engine& engine() { return *rt_.engine; }
    engine::Log& log() { return rt_.engine->log(); }
    engine::Input& input() { return *rt_.input; }
    engine::App& app() { return *rt_.app; }
    engine::SimulatedMediation& adverts() { return *rt_.adverts; }
    engine::Store& store() { return *rt_.store; }  // in memory
    engine::UiEvents& ui() { return *rt_.ui; }
    const engine::Gui& gui() const { return rt_.gui->gui(); }  // last frame's draw list
    engine::HeadlessAudioBackend& sounds() {
        return *rt_.audio->backendAs<engine::HeadlessAudioBackend>();
    }
    engine::Physics& physics() { return *rt_.physics; }
    engine::Navigation& navigation() { return *rt_.navigation; }
    ContactInjector& contacts() { return *contacts_; }

    // A new active object (a root, or under `parent`).
    engine::GameObject& make(std::string name, engine::GameObject* parent = nullptr);
    // The object at `path` ("PopCanvas/QuestSelection/Accept": a root, then children by name),
    // active or not. None there throws, naming the path, which fails the test.
    engine::GameObject& at(std::string_view path) const;
    // Its component of type T; none throws, naming the path, which fails the test.
    template <class T>
    T& get(std::string_view path) const {
        T* c = at(path).template getComponent<T>();
        if (!c) throw std::runtime_error("'" + std::string(path) + "' has no such component");
        return *c;
    }

    void step(int frames = 1);
    // Steps frames until at least one fixed step has run (contacts are reported there).
    void stepFixed();
    // Steps whole frames until at least `seconds` of unscaled time have passed.
    void advance(double seconds);
    void setFrameTime(double seconds) { frameTime_ = seconds; }
    double frameTime() const { return frameTime_; }

    // Keys take effect at the next frame: pressed until released, or for one frame (tap).
    void pressKey(std::string_view key) { rt_.input->queueKeyDown(key); }
    void releaseKey(std::string_view key) { rt_.input->queueKeyUp(key); }
    void tapKey(std::string_view key);
    // A click as a player makes it, with the widget's refusals (inactive, not interactable,
    // under a disabled canvas); returns why it was refused, or Clicked.
    engine::ClickResult click(engine::Selectable& widget) { return engine::click(widget); }

    // Injected contacts between shapeless colliders, reported at the next fixed step as physics
    // reports real ones (for game logic tests that need no geometry).
    void beginContact(engine::Collider& a, engine::Collider& b) { contacts_->begin(a, b); }
    void endContact(engine::Collider& a, engine::Collider& b) { contacts_->end(a, b); }

    bool logged(std::string_view exactLine) const { return rt_.engine->log().contains(exactLine); }
    bool loggedPart(std::string_view fragment) const {
        return rt_.engine->log().mentions(fragment);
    }
    std::size_t errorCount() const;

private:
    engine::Runtime rt_;
    ContactInjector* contacts_ = nullptr;
    double frameTime_;
};

}  // namespace testworld
