#pragma once
// The small cameras of the gameplay scene beside the follow camera of the action-RPG toolkit:
// the minimap camera that trails the player and the switch that shows or hides it, and the
// component that turns an object (a name plate, a sprite) to face a camera, and the one that
// turns the player's view toward whoever a dialogue panel speaks for.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"
#include "platform/render/camera.h"

namespace outrider {

// CameraFollow: a camera (or any object) that trails a target on the ground plane. Every
// physics step it moves a tenth of the way toward (target x, its own y, target z + ZOffset),
// so it keeps its height and closes at a pace set by the physics step rate, not the frame
// rate. Its rotation is never changed. Without a target it stays where it is.
class CameraFollow : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float ZOffset = 0;  // world units added to the target's z; negative trails behind it

    void fixedUpdate() override;

    static void describe(engine::TypeInfo<CameraFollow>& t);

private:
    bool reported_ = false;  // runtime state: the missing target was reported
};

// MinimapOnOffC: shows or hides the minimap camera. The key "m" (tested every frame, when
// `minimapCam` is set) and a button wired to `OnOffCamera` each switch the camera object's own
// active flag: on when it is off, off when it is on.
class MinimapOnOffC : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> minimapCam;

    void update() override;
    void OnOffCamera();

    static void describe(engine::TypeInfo<MinimapOnOffC>& t);
};

// LookAtCamera: turns its object so that its forward axis points at a camera (world up kept
// up): once when it starts with `lookOnlyOnAwake`, else every frame. Without a camera of its
// own it takes the scene's main camera (the camera of the object tagged "MainCamera") when it
// starts; with neither it writes one warning and leaves the object as it is.
class LookAtCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> lookAtCamera;
    bool lookOnlyOnAwake = false;

    void start() override;
    void update() override;
    void LookCam();

    static void describe(engine::TypeInfo<LookAtCamera>& t);

private:
    bool reported_ = false;  // runtime state: the missing camera was reported
};

// SpeakerFocus: sits on a dialogue panel. While the panel shows, the main camera's
// third-person rig turns so that `speaker` stands in sight beside the player
// (engine::ThirdPersonCamera::focusOn); when it hides, the view is given back, unless someone
// else has turned it meanwhile. Without a speaker or a rig it does nothing.
class SpeakerFocus : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> speaker;

    void onEnable() override;
    void onDisable() override;

    static void describe(engine::TypeInfo<SpeakerFocus>& t);
};

}  // namespace outrider
