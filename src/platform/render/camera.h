#pragma once
// A camera: where the scene is seen from. The client renders through the live camera with
// the highest `depth` (of equal depths, the one enabled last); headless runs keep the same
// choice so tests can ask which camera the player would see through. Cutscene rigs sit
// disabled in the scene and are enabled when their cutscene starts.
//
// A camera whose `viewportRect` does not cover the whole screen is an inset (the minimap):
// it is never the view `current` picks, and the client draws it over the main view, into its
// rectangle, after it.
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/live_list.h"
#include "platform/core/type_info.h"

namespace engine {

class Engine;

class Camera : public Behaviour {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;
    // Where on the screen the camera draws, as fractions of the screen: x, y, width, height,
    // origin at the top left and y downward like every other screen coordinate here. The
    // default is the whole screen.
    glm::vec4 viewportRect{0.f, 0.f, 1.f, 1.f};

    void onEnable() override;
    void onDisable() override;
    ~Camera() override;

    // True when `viewportRect` leaves some of the screen uncovered.
    bool isInset() const;

    // The full-screen camera the scene is seen through now, or null when none is live.
    static Camera* current(const Engine& engine);
    // The live inset cameras in drawing order: lower depth first (drawn under the others), of
    // equal depths the one enabled first.
    static std::vector<Camera*> insets(const Engine& engine);

    static void describe(TypeInfo<Camera>& t);

private:
    // Rises with every enabling, to break ties between cameras of equal depth (0: not live).
    unsigned long long enabledOrder_ = 0;
    // This camera in the engine's list of live ones, which `current` and `insets` read.
    LiveListing<Camera> live_;

    bool drawnAbove(const Camera& other) const {
        return depth > other.depth || (depth == other.depth && enabledOrder_ > other.enabledOrder_);
    }
};

}  // namespace engine
