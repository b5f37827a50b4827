#pragma once
// A behaviour: a component with an `enabled` switch and the engine's hooks, every one
// optional. The engine calls them in the frame order (engine.h) and after these rules:
//
// - `awake` once, the first time the object is active in the hierarchy (even when the
//   behaviour itself is disabled). An object that was never active has never woken.
// - `onEnable` / `onDisable` each time the behaviour becomes live (awake, enabled, object
//   active in the hierarchy) or stops being live; `onDisable` also comes before `onDestroy`.
// - `start` once, before the first `update`, `fixedUpdate` or `lateUpdate`, in the first
//   frame phase 4 in which the behaviour is live.
// - `update`, `fixedUpdate`, `lateUpdate`, `onGUI` while live. A behaviour type pays only for
//   the passes whose hooks it overrides; overrides must be public.
// - `onDestroy` when it (or its object) is removed, if it ever woke.
// - Contact hooks reach every behaviour on an active object, enabled or not, so that a
//   contact can be what enables it.
//
// Routines started here belong to this behaviour and end when its object is deactivated or
// removed (disabling the behaviour alone does not stop them). Scheduled calls end when the
// behaviour is removed.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/contacts.h"
#include "platform/core/routine.h"

namespace engine {

class Gui;

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Live: awake, enabled, and the object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(Collision&) {}
    virtual void onGUI(Gui&) {}

    // Starts a routine on this behaviour; its first step runs before this returns. On an
    // inactive object nothing starts (an error line says so) and a null id comes back.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Calls this behaviour's method `method` (by its registered name) after `delay` scaled
    // seconds, and then every `repeatRate` seconds when that is above 0.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float repeatRate);
    bool isInvoking(std::string_view method) const;
    void cancelInvoke(std::string_view method);
    void cancelInvoke();

private:
    friend class Engine;
    friend class Scheduler;
    friend class DetachedScene;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyed_ = false;  // onDestroy ran
    // Where this behaviour sits in each pass list of the engine (-1: not listed).
    std::int32_t passSlot_[4] = {-1, -1, -1, -1};
    // Routines started here (top-level only) and scheduled calls, by scheduler slot.
    std::vector<std::uint32_t> routines_;
    std::vector<std::uint32_t> invokes_;
};

}  // namespace engine
