/*
 * Builds an engine and attaches its standard services one after another, collecting plain pointers
 * to most of them in the returned Runtime. The log is prepared first, then the component types are
 * registered, and then the services are added, with the store at the end. The options decide which
 * variants go in, such as the kind of store, a real URL opener or the recording Android bridge.
 */
#include "platform/runtime/runtime.h"

#include "platform/anim/anim_types.h"
#include "platform/app/app.h"
#include "platform/app/recording_android_bridge.h"
#include "platform/app/url_opener.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_backend.h"
#include "platform/input/input.h"
#include "platform/nav/navigation.h"
#include "platform/packages/ads/simulated_mediation.h"
#include "platform/packages/car/car_types.h"
#include "platform/packages/fader/scene_fader.h"
#include "platform/packages/joystick/joystick_types.h"
#include "platform/packages/riding/riding_types.h"
#include "platform/packages/rpg/event_activator.h"
#include "platform/packages/thirdperson/thirdperson_types.h"
#include "platform/packages/virtualinput/virtual_input_types.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/render_types.h"
#include "platform/store/store.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_types.h"

namespace engine {

void registerEngineTypes() {
    registerPhysicsTypes();
    registerNavigationTypes();
    registerAnimationTypes();
    registerRenderTypes();
    registerUiTypes();
    registerAudioTypes();
    registerFaderTypes();
    registerRpgTypes();
    registerVirtualInputTypes();
    registerJoystickTypes();
    registerThirdPersonTypes();
    registerRidingTypes();
    registerCarTypes();
}

Runtime makeRuntime(const RuntimeOptions& options, const std::function<bool(Log&)>& prepareLog) {
    Runtime r;
    r.engine = std::make_unique<Engine>(EngineConfig{options.seed, options.maxKeptLogLines});
    Engine& e = *r.engine;
    Log& log = e.log();
    // An empty callback counts as success. On refusal no service has been added yet, so the caller
    // gets a Runtime whose pointers are all null and must test engine before using it.
    if (prepareLog && !prepareLog(log)) {
        r.engine.reset();
        return r;
    }

    // This runs for every runtime built in the process, so the registrations have to tolerate
    // being repeated.
    registerEngineTypes();
    r.input = &e.addService<Input>(log);
    r.physics = &e.addService<Physics>(log);
    r.navigation = &e.addService<Navigation>(log);
    r.ui = &e.addService<UiEvents>();
    // Stays null unless real opening was asked for, and App is then handed the null opener.
    std::unique_ptr<UrlOpener> opener;
    if (options.openUrlsForReal) opener = std::make_unique<DesktopUrlOpener>(log);
    r.app = &e.addService<App>(log, std::move(opener));
    // The handler keeps a reference to the engine. That stays valid when the Runtime is returned
    // or moved, because the engine lives on the heap and only its unique_ptr changes hands.
    r.app->setQuitHandler([&e] { e.requestQuit(); });
    if (options.recordAndroidCalls) {
        r.android = &e.addService<RecordingAndroidBridge>(log);
        // Offers the same object under its interface too, so that users of AndroidBridge need not
        // know which implementation is present. The adverts below are handled the same way.
        e.provideAs<AndroidBridge>(*r.android);
    }
    r.adverts = &e.addService<SimulatedMediation>(log, options.seed);
    r.adverts->setDefaultFill(options.advertFill);
    e.provideAs<Adverts>(*r.adverts);
    r.audio = &e.addService<Audio>(options.audioBackend ? options.audioBackend() : nullptr);
    r.gui = &e.addService<GuiPass>();
    e.addService<Materials>();

    // The store comes ready-made from one of its factory functions, so it is adopted instead of
    // being constructed by addService. The path in the options matters only for the File kind.
    std::unique_ptr<Store> store;
    switch (options.store) {
        case RuntimeOptions::StoreKind::UserData:
            store = Store::openDefault(log);
            break;
        case RuntimeOptions::StoreKind::File:
            store = Store::openFile(options.storePath, log);
            break;
        case RuntimeOptions::StoreKind::Memory:
            store = Store::inMemory(log);
            break;
    }
    r.store = &e.adoptService(std::move(store));
    return r;
}

}  // namespace engine
