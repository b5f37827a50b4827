#pragma once
// The loading screen between the front end and the gameplay scene: as soon as it starts it
// loads "MainScene" in the background, lets the engine switch to it the moment it is ready,
// and fills its bar with the load's progress while frames go on.
#include "platform/core/behaviour.h"
#include "platform/core/scene_load.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace outrider {

class LoadingBarScript : public engine::Behaviour {
public:
    engine::Ref<engine::Text> m_Text;       // held for the scene; nothing writes it
    engine::Ref<engine::Image> loadingbar;  // its fill amount follows the load's progress

    void start() override;
    // A button may start the load again; while one runs, a second press is ignored (two loads
    // of the same scene would only race each other to replace this one).
    void LoadButton();
    engine::Routine LoadScene();

    static void describe(engine::TypeInfo<LoadingBarScript>& t);

private:
    engine::AsyncOperation load_;
};

}  // namespace outrider
