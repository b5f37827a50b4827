#include "frontend/scene_buttons.h"

#include "platform/core/engine.h"
#include "platform/packages/fader/scene_fader.h"

namespace outrider {

void MainCamScene1::describe(engine::TypeInfo<MainCamScene1>& t) {
    t.name("MainCamScene1").method("OpenScene2Button", &MainCamScene1::OpenScene2Button);
}

void MainCamScene1::OpenScene2Button() {
    engine::fadeAndLoadScene(engine(), "Scene 2");
}

void MainCamScene2::describe(engine::TypeInfo<MainCamScene2>& t) {
    t.name("MainCamScene2").method("OpenScene1Button", &MainCamScene2::OpenScene1Button);
}

void MainCamScene2::OpenScene1Button() {
    engine::fadeAndLoadScene(engine(), "Scene 1");
}

}  // namespace outrider
