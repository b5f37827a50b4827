#pragma once
// Small components of the main menu's scene. Two buttons change scene through the screen
// fader's fade-and-change (its default one-second fade): `MainCamScene1` to "Scene 2" and
// `MainCamScene2` back to "Scene 1". `TitleCanvasC` and `SettingManager` mark their canvases
// and do nothing of their own.
#include "platform/core/behaviour.h"

namespace outrider {

class MainCamScene1 : public engine::Behaviour {
public:
    void OpenScene2Button();
    static void describe(engine::TypeInfo<MainCamScene1>& t);
};

class MainCamScene2 : public engine::Behaviour {
public:
    void OpenScene1Button();
    static void describe(engine::TypeInfo<MainCamScene2>& t);
};

class TitleCanvasC : public engine::Behaviour {
public:
    static void describe(engine::TypeInfo<TitleCanvasC>& t) { t.name("TitleCanvasC"); }
};

class SettingManager : public engine::Behaviour {
public:
    static void describe(engine::TypeInfo<SettingManager>& t) { t.name("SettingManager"); }
};

}  // namespace outrider
