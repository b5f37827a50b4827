#pragma once
// What a background scene load shares between the thread that builds the scene and the main
// thread that polls it, and the handle game code keeps between frames.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/detached_scene.h"

namespace engine {

// How far a scene build has got, written by the building thread (0 to 1, never backwards)
// and read by the main thread. `cancelled` asks the builder to stop early.
class LoadProgress {
public:
    void report(float fraction) {
        if (!(fraction <= 1.f)) fraction = 1.f;  // past the end, or not a number
        float seen = value_.load(std::memory_order_relaxed);
        while (fraction > seen &&
               !value_.compare_exchange_weak(seen, fraction, std::memory_order_relaxed)) {
        }
    }
    float value() const { return value_.load(std::memory_order_relaxed); }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }

private:
    std::atomic<float> value_{0.f};
    std::atomic<bool> cancelled_{false};
};

namespace detail {
struct AsyncLoad {
    std::string sceneName;
    LoadProgress progress;
    std::thread worker;
    std::atomic<bool> finished{false};   // the worker is done (built or failed)
    std::optional<DetachedScene> built;  // set by the worker before `finished`
    std::string error;                   // set by the worker before `finished` on a fault
    // Main thread only.
    float sampledProgress = 0.f;  // what `progress()` says during this frame
    bool sampledReady = false;    // the build was found done at the start of this frame
    bool allowActivation = true;
    bool done = false;
    bool failed = false;
};
}  // namespace detail

// The handle of a background scene load (single mode: the loaded scene replaces the active
// one). `progress` goes from 0 to 0.9 while the scene is built, stays at 0.9 while activation
// is held back, and is 1 once the scene has taken over, when `isDone` turns true. The scene
// takes over at the end of the frame in which it is ready and activation is allowed. A load
// that fails (a content fault) writes its error line, leaves the active scene as it was, and
// is done with `failed` set. Progress is sampled once at the start of each frame, so every
// reader in one frame sees the same value. Main thread only; copies share one load.
class AsyncOperation {
public:
    AsyncOperation() = default;
    bool valid() const { return state_ != nullptr; }
    float progress() const { return state_ ? state_->sampledProgress : 0.f; }
    bool isDone() const { return state_ && state_->done; }
    bool failed() const { return state_ && state_->failed; }
    bool allowSceneActivation() const { return state_ && state_->allowActivation; }
    void setAllowSceneActivation(bool allow) {
        if (state_) state_->allowActivation = allow;
    }
    const std::string& sceneName() const;

private:
    friend class SceneManager;
    explicit AsyncOperation(std::shared_ptr<detail::AsyncLoad> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::AsyncLoad> state_;
};

}  // namespace engine
