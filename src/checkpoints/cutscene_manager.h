#pragma once
// CutSceneManager and DialogueManager: level content holders with no behaviour. A
// CutSceneManager lists a level's cutscenes (their cameras, their object, how long each runs
// and whether it may be skipped); nothing in the game reads the list, and neither component
// does anything when it starts or on any frame. They exist so scenes that carry them load.
#include <vector>

#include "platform/core/behaviour.h"

namespace engine {
class Camera;
}  // namespace engine

namespace outrider {

// One cutscene of a CutSceneManager.
struct CutsceneItem {
    std::vector<engine::Ref<engine::Camera>> cutsceneCameras;
    engine::Ref<engine::GameObject> CutsceneObject;
    // Seconds.
    float CutsceneTime = 0.f;
    bool isSkipable = false;

    static void describe(engine::TypeInfo<CutsceneItem>& t);
};

class CutSceneManager : public engine::Behaviour {
public:
    std::vector<CutsceneItem> CutsceneItems;

    static void describe(engine::TypeInfo<CutSceneManager>& t);
};

class DialogueManager : public engine::Behaviour {
public:
    static void describe(engine::TypeInfo<DialogueManager>& t);
};

}  // namespace outrider
