#pragma once
// A camera: where the scene is seen from. The client renders through the live camera with
// the highest `depth` (of equal depths, the one enabled last); headless runs keep the same
// choice so tests can ask which camera the player would see through. Cutscene rigs sit
// disabled in the scene and are enabled when their cutscene starts.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {

class Engine;

class Camera : public Behaviour {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;

    void onEnable() override;
    void onDisable() override;

    // The camera the scene is seen through now, or null when no camera is live.
    static Camera* current(const Engine& engine);

    static void describe(TypeInfo<Camera>& t);

private:
    // Rises with every enabling, to break ties between cameras of equal depth.
    unsigned long long enabledOrder_ = 0;
};

}  // namespace engine
