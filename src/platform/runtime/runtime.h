#pragma once
// One place that puts an engine together with its standard services, in the order the frame
// needs them: input first (phase 1), physics (its fixed step and contacts come before any
// other service's) and navigation, then the UI event pass, the app, adverts and audio, the
// GUI pass, and the store last, so that it commits what every other end-of-frame step wrote.
// The program, the headless runs and the test world all start from here.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/engine.h"

namespace engine {

class Input;
class Physics;
class Navigation;
class App;
class RecordingAndroidBridge;
class Store;
class SimulatedMediation;
class UiEvents;
class GuiPass;
class Audio;
class AudioBackend;

struct RuntimeOptions {
    std::uint64_t seed = 1;
    // The store: the user's data directory by default, a file, or memory only.
    enum class StoreKind { UserData, File, Memory } store = StoreKind::UserData;
    std::filesystem::path storePath;
    // Open URLs in the desktop's browser (the window client) or only record them (headless).
    bool openUrlsForReal = false;
    // Fill rate of every advert placement in the simulated mediation network.
    float advertFill = 1.0f;
    // Where sounds go; null records them (headless).
    std::function<std::unique_ptr<AudioBackend>()> audioBackend;
    std::size_t maxKeptLogLines = 0;
    // Add the recording Android bridge (desktop and headless). An Android build turns this
    // off and adds its JNI bridge itself, as the engine's `AndroidBridge`.
    bool recordAndroidCalls = true;
};

// Non-owning views of the services an engine was built with.
struct Runtime {
    std::unique_ptr<Engine> engine;
    Input* input = nullptr;
    Physics* physics = nullptr;
    Navigation* navigation = nullptr;
    UiEvents* ui = nullptr;
    GuiPass* gui = nullptr;
    Audio* audio = nullptr;
    App* app = nullptr;
    RecordingAndroidBridge* android = nullptr;  // null when not recording
    SimulatedMediation* adverts = nullptr;
    Store* store = nullptr;
};

// Makes every engine-layer component type findable by name (scene files, the checker).
// Idempotent.
void registerEngineTypes();

// `prepareLog` runs first, before any service can write a line: it attaches the log's sink.
// When it returns false the runtime comes back without an engine.
Runtime makeRuntime(const RuntimeOptions& options,
                    const std::function<bool(Log&)>& prepareLog = {});

}  // namespace engine
