#pragma once
// The screen fader: a full-screen cover of one colour that fades over the game.
//
//     fader.fadeIn(1.f);    // the screen goes to the fade colour over 1 s (cover 0 -> 1)
//     fader.fadeOut(1.f);   // and clears again over the next second (cover 1 -> 0)
//
// Requests are carried out one after another, in the order they were made: a request made
// while another runs begins the moment that one ends, so chained fades keep exact timing. A
// request moves the cover in a straight line from wherever it is when the request begins to
// its end (1 or 0) over exactly its duration; a request whose cover is already there holds it
// for that long. A duration of 0 (or less) jumps.
//
// Time: fades count unscaled (real) seconds by default (`useUnscaledTime`), so a fade looks
// the same while the game is paused at a tiny time scale; at the normal scale of 1 the two
// clocks agree. The cover is a function of that clock, not of frames: it reads the same
// whenever it is asked within a frame, and it goes on while the fader is disabled (a
// disabled fader only stops drawing).
//
// Start: the cover starts at 1 when `startCovered` is set (the default, so a scene opens
// covered and its first fade-out uncovers it), at 0 otherwise. It is taken when the fader
// wakes, or at its first request if that comes earlier.
//
// Drawing: in the immediate-mode GUI pass, one cover over the whole screen in `color` (over
// everything else the pass draws, so the HUD fades with the world),
// its alpha multiplied by the cover; nothing at cover 0.
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/behaviour.h"

namespace engine {

class Engine;
class GameObject;

class ScreenFader : public Behaviour {
public:
    glm::vec4 color{0.f, 0.f, 0.f, 1.f};
    bool startCovered = true;
    bool useUnscaledTime = true;

    // Queue a fade to full cover (fadeIn) or to clear (fadeOut) over `seconds`.
    void fadeIn(float seconds);
    void fadeOut(float seconds);
    // Drops every request; the cover stays where it is now.
    void cancel();
    // Drops every request and sets the cover (clamped to 0..1) at once.
    void setCover(float cover);

    // 0 clear .. 1 fully covered, now.
    float cover() const;
    // A request is running or waiting.
    bool busy() const;

    // The screen fader to use in the current scene: the first one present (active objects,
    // hierarchy order); otherwise a copy of `faderTemplate` (made active, its fader being the
    // first in the copy); otherwise, when there is no template or it has no ScreenFader, a
    // default fader on a new object "ScreenFader", with a warning line. Never fails. Keep the
    // result as a Ref<ScreenFader>.
    static ScreenFader& findOrSpawn(Engine& engine, const GameObject* faderTemplate);

    void awake() override;
    void onGUI(Gui& gui) override;

    static void describe(TypeInfo<ScreenFader>& t);

private:
    struct Request {
        float target;
        double duration;
    };
    void request(float target, float seconds);
    void initialise();
    double now() const;
    double clockNow(bool unscaled) const;
    // Retires the requests that are over by `t`.
    void settle(double t);

    // The timeline: the cover was `base_` at `baseTime_`, and `queue_` runs from there, the
    // first request beginning at `baseTime_`. `timelineUnscaled_` is the clock it counts.
    std::vector<Request> queue_;
    float base_ = 1.f;
    double baseTime_ = 0;
    bool timelineUnscaled_ = true;
    bool initialised_ = false;
};

}  // namespace engine
