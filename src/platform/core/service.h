#pragma once
// A service is one of the engine's subsystems outside the object model: input, the UI event
// pass, the store, physics and so on. The engine owns its services and calls them at fixed
// points of the frame (see engine.h for the whole order); a service takes part only in the
// phases it overrides. Services are called in the order they were added.
namespace engine {

class Engine;
class Component;

class Service {
public:
    virtual ~Service() = default;

    // Phase 1: fill this frame's input (edges, held keys, pointer).
    virtual void beginFrame(Engine&) {}
    // Phase 2: pointer presses and releases reach the widgets.
    virtual void uiEvents(Engine&) {}
    // Phase 3, once per fixed step, after every `fixedUpdate`: physics step, then contacts.
    virtual void fixedStep(Engine&) {}
    // Phase 4, after every `update`: what moves objects once per frame on what behaviours
    // asked in their update (navigation agents walk toward the destinations set there).
    virtual void afterUpdate(Engine&) {}
    // Phase 6, after every `lateUpdate`: the immediate-mode GUI pass and drawing.
    virtual void afterLateUpdate(Engine&) {}
    // Phase 7, after removals and a scene change: persist what the frame wrote.
    virtual void endFrame(Engine&) {}
    // A component is about to be freed (its object's or its own removal, after onDestroy):
    // drop what refers to it. Physics sends the trigger exits of a removed collider here.
    virtual void componentRemoving(Engine&, Component&) {}
    // The engine is shutting down; last chance to persist.
    virtual void shutdown(Engine&) {}
};

}  // namespace engine
