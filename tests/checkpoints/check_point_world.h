#pragma once
// The gameplay scene with checkpoint chains laid out in a level, for the checkpoint tests:
// the HUD's action button, the player with a two-layer animator, the player's car (tagged
// "PlayerVehicle"), and helpers to build chains under a level object before the level is
// taken, to walk colliders in and out of checkpoints, and to run a timeline to the frame.
#include <gtest/gtest.h>

#include <string>

#include "checkpoints/check_point_system.h"
#include "mission/gameplay_world.h"
#include "platform/anim/animator.h"
#include "platform/core/collider.h"
#include "platform/ui/selectable.h"

namespace testworld {

inline engine::AnimatorController playerController() {
    engine::AnimatorController c;
    c.name = "anim/player";
    c.layers.push_back({"Base", {"Idle", "Pick", "Sit"}, "Idle"});
    c.layers.push_back({"Upper", {"Rest", "Wave"}, "Rest"});
    return c;
}

class CheckpointWorld {
public:
    explicit CheckpointWorld(bool withAnimator = true,
                             std::vector<LevelContent> levels = standardLevels())
        : g(std::move(levels)), w(g.w) {
        engine::GameObject& hudObject = g.hudCanvas->gameObject();
        engine::GameObject& actionObject = w.make("ActionButton", &hudObject);
        actionButton = actionObject.addComponent<engine::Button>();
        actionObject.setActive(false);
        g.hud->ActionButton = actionButton;
        if (withAnimator) {
            engine::GameObject& body = w.make("Body", g.player.get());
            animator = body.addComponent<engine::Animator>();
            animator->setController(playerController());
        }
        engine::GameObject& car = w.make("Car");
        car.setTag("PlayerVehicle");
        car.transform().setPosition({-5, 0, 0});
        carBody = car.addComponent<engine::Collider>();
    }

    GameplayWorld g;
    TestWorld& w;
    engine::Ref<engine::Button> actionButton;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Collider> carBody;

    // A chain container under level `level` (or under `parent`).
    engine::GameObject& chain(const std::string& name, std::size_t level = 0) {
        return w.make(name, g.levelObjects[level].get());
    }
    // A checkpoint at the end of `chain`: trigger collider, marker child "<name> sign", active
    // only when it is the chain's first link.
    outrider::CheckPointSystem& checkpoint(engine::GameObject& chain, const std::string& name,
                                           outrider::CheckPoint kind, glm::vec3 at = {0, 0, 10}) {
        engine::GameObject& o = w.make(name, &chain);
        o.transform().setPosition(at);
        o.addComponent<engine::Collider>().isTrigger = true;
        auto& cp = o.addComponent<outrider::CheckPointSystem>();
        cp.checkPointType = kind;
        w.make(name + " sign", &o);
        if (chain.transform().childCount() > 1) o.setActive(false);
        return cp;
    }
    // Takes level `level` and presses the start button: the level runs, its countdown too.
    void play(std::size_t level = 0) {
        g.takeLevel(level);
        w.click(*g.startButton);
        w.step();
    }

    static engine::Collider& triggerOf(const outrider::CheckPointSystem& cp) {
        return *cp.gameObject().getComponent<engine::Collider>();
    }
    void enter(const outrider::CheckPointSystem& cp, engine::Collider& who) {
        w.beginContact(triggerOf(cp), who);
        w.stepFixed();
    }
    void leave(const outrider::CheckPointSystem& cp, engine::Collider& who) {
        w.endContact(triggerOf(cp), who);
        w.stepFixed();
    }
    void enter(const outrider::CheckPointSystem& cp) { enter(cp, *g.playerBody); }
    void leave(const outrider::CheckPointSystem& cp) { leave(cp, *g.playerBody); }
    engine::ClickResult press() { return w.click(*actionButton); }

    bool buttonShown() const { return actionButton->gameObject().activeSelf(); }
    // The on-foot controls as the player sees them: the pause button and the touch controls.
    bool controlsShown() const {
        return g.pauseButton->gameObject().activeSelf() && g.playerControls->enabled();
    }

    // Takes level `level` at 100 frames a second, walks into `cp` and presses at the mark.
    void pressIn(outrider::CheckPointSystem& cp, std::size_t level = 0) {
        play(level);
        w.setFrameTime(kFrame);
        enter(cp);
        ASSERT_TRUE(buttonShown());
        mark();
        ASSERT_EQ(press(), engine::ClickResult::Clicked);
    }

    // Timelines: `mark` notes now; `at(s)` steps whole frames until `s` seconds after the mark;
    // `before(t)` and `after(t)` stop one frame (of pressIn's) short of `t` and one past it.
    static constexpr double kFrame = 0.01;
    void before(double t) { at(t - kFrame); }
    void after(double t) { at(t + kFrame); }
    void mark() { mark_ = w.engine().time().frameTime(); }
    void at(double seconds) {
        while (w.engine().time().frameTime() < mark_ + seconds - 1e-9) w.step();
    }
    double sinceMark() const { return w.engine().time().frameTime() - mark_; }

private:
    double mark_ = 0;
};

}  // namespace testworld
