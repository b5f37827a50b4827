#pragma once
// The developer overlay, shown and hidden with F1: Dear ImGui windows over the game.
//
//   Scene   the scene's root objects and those kept across loads, as a tree: each object's
//           name, tag and active state, its components and every described field's value
//           (scene_inspection.h); bool, int and float fields can be edited in place.
//   Log     the engine's kept log lines, with a filter, following new lines.
//   Store   the persistent store's keys and values.
//   Frames  simulation and draw times of the last frames: plots, median and 99th percentile.
//
// The frame loop records each frame's timing (`record`) and, while the overlay is visible,
// calls `draw` between ImGui::NewFrame and ImGui::Render. It creates no ImGui context of its
// own and keeps no engine pointer between calls. Hidden, `draw` does nothing.
#include <array>
#include <vector>

#include "client/overlay/frame_timings.h"

namespace engine {
struct Runtime;
class Engine;
class GameObject;
class Log;
class Store;
}  // namespace engine

namespace client {

struct FieldRow;

class DevOverlay {
public:
    void toggle() { visible_ = !visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool visible() const { return visible_; }

    // Every object and component node of the scene tree open (also a checkbox there).
    void setOpenAll(bool open) { openAll_ = open; }

    void record(FrameTiming timing) { timings_.record(timing); }
    const FrameTimings& timings() const { return timings_; }

    void draw(engine::Runtime& runtime);

private:
    void drawScene(engine::Engine& engine);
    void drawObject(engine::GameObject& object);
    void drawFields(std::vector<FieldRow>& rows);
    void drawLog(const engine::Log& log);
    void drawStore(const engine::Store* store);
    void drawFrames();

    FrameTimings timings_;
    bool visible_ = false;
    bool followLog_ = true;
    bool openAll_ = false;
    std::array<char, 128> logFilter_{};
    std::vector<int> shownLines_;
    std::vector<float> plot_;
};

}  // namespace client
