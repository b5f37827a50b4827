/*
 * Small camera behaviours: trailing a target, switching a minimap object on and off, turning an
 * object to face a camera, and lending the third-person camera's focus to a speaker. They share no
 * state with one another; each holds its own references and does its work in the engine's
 * callbacks. Content rules report unset references beforehand, and the callbacks still check them,
 * doing nothing or warning once when one is missing.
 */
#include "player/cameras.h"

#include <glm/common.hpp>
#include <vector>

#include "game_common/content_rules.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/packages/thirdperson/third_person_camera.h"

namespace outrider {

namespace {

// How far toward the desired point the follower moves in one physics step.
constexpr float kFollowFactor = 0.1f;

void checkCameraFollow(const CameraFollow& self, engine::RuleReport& report) {
    rules::assigned(self.target, "target", report);
}

// The rule's message below spells this key out, so change both together.
constexpr const char* kMinimapKey = "m";

void checkMinimap(const MinimapOnOffC& self, engine::RuleReport& report) {
    if (!self.minimapCam)
        report.warning("minimapCam", "not assigned; the key 'm' will not show the minimap");
}

// Used by both the content rule and start(), so that what the rule looks for is what the game will
// look up.
constexpr const char* kMainCameraTag = "MainCamera";

// Whether the scene has a camera on an object tagged "MainCamera".
bool hasMainCamera(const std::vector<engine::GameObject*>& roots) {
    // The tag must be on the camera's own object; a tagged parent doesn't count, just as start()
    // takes the Camera from the tagged object itself.
    for (const engine::GameObject* root : roots)
        for (const engine::Camera* camera : root->getComponentsInChildren<engine::Camera>(true))
            if (camera->gameObject().compareTag(kMainCameraTag)) return true;
    return false;
}

// Content rule: with no camera of its own, the scene must give it a main camera to face.
void checkLookAtCamera(const LookAtCamera& self, engine::RuleReport& report) {
    if (self.lookAtCamera) return;
    // The roots may be null, and then nothing can be said about a main camera, so no warning is
    // given.
    const std::vector<engine::GameObject*>* roots = report.sceneRoots();
    if (roots && !hasMainCamera(*roots))
        report.warning("lookAtCamera",
                       "not assigned, and the scene has no camera tagged 'MainCamera' to face "
                       "instead; the object will not turn");
}

}  // namespace

// ---- CameraFollow ----

void CameraFollow::describe(engine::TypeInfo<CameraFollow>& t) {
    t.name("CameraFollow")
        .field("target", &CameraFollow::target)
        .field("ZOffset", &CameraFollow::ZOffset)
        .rule(checkCameraFollow);
}

void CameraFollow::fixedUpdate() {
    engine::Transform* followed = target.get();
    if (!followed) {
        // One warning per component: without the flag this would write a line in each physics
        // step.
        if (!reported_)
            engine().log().warning("CameraFollow on '" + name() +
                                   "' has no target; it stays where it is");
        reported_ = true;
        return;
    }
    engine::Transform& self = transform();
    const glm::vec3 here = self.position();
    const glm::vec3 there = followed->position();
    // Taking y from `here` makes the blend leave the height alone. With z 0, a target at z 20 and
    // ZOffset -10, the desired z is 10 and this step ends at 1.
    const glm::vec3 desired{there.x, here.y, there.z + ZOffset};
    self.setPosition(glm::mix(here, desired, kFollowFactor));
}

// ---- MinimapOnOffC ----

void MinimapOnOffC::describe(engine::TypeInfo<MinimapOnOffC>& t) {
    t.name("MinimapOnOffC")
        .field("minimapCam", &MinimapOnOffC::minimapCam)
        .method("OnOffCamera", &MinimapOnOffC::OnOffCamera)
        .rule(checkMinimap);
}

void MinimapOnOffC::update() {
    const auto* input = engine().findService<engine::Input>();
    if (input && input->getKeyDown(kMinimapKey) && minimapCam) OnOffCamera();
}

// Also registered as a method, so it can be called by name without going through update(); that is
// why it checks the reference itself.
void MinimapOnOffC::OnOffCamera() {
    if (engine::GameObject* cam = minimapCam.get()) cam->setActive(!cam->activeSelf());
}

// ---- LookAtCamera ----

void LookAtCamera::describe(engine::TypeInfo<LookAtCamera>& t) {
    t.name("LookAtCamera")
        .field("lookAtCamera", &LookAtCamera::lookAtCamera)
        .field("lookOnlyOnAwake", &LookAtCamera::lookOnlyOnAwake)
        .method("LookCam", &LookAtCamera::LookCam)
        .rule(checkLookAtCamera);
}

void LookAtCamera::start() {
    // An assigned camera wins over the tagged one. The search is made once and its result kept,
    // and it has to come before the LookCam() call below, which reads the field. A tagged object
    // without a Camera leaves the field empty, and LookCam() then warns.
    if (!lookAtCamera) {
        if (engine::GameObject* main = engine().findWithTag(kMainCameraTag))
            lookAtCamera = main->getComponent<engine::Camera>();
    }
    if (lookOnlyOnAwake) LookCam();
}

void LookAtCamera::update() {
    // The flag picks one caller: start() turns the object once when it is set, otherwise this does
    // so on each update.
    if (!lookOnlyOnAwake) LookCam();
}

void LookAtCamera::LookCam() {
    engine::Camera* camera = lookAtCamera.get();
    if (!camera) {
        if (!reported_)
            engine().log().warning("LookAtCamera on '" + name() +
                                   "' has no camera to face: set lookAtCamera or tag a camera "
                                   "'MainCamera'");
        reported_ = true;
        return;
    }
    // The camera's position is read afresh on each call, so repeated calls follow a moving camera.
    transform().lookAt(camera->transform().position());
}

// ---- SpeakerFocus ----

void SpeakerFocus::describe(engine::TypeInfo<SpeakerFocus>& t) {
    t.name("SpeakerFocus")
        .field("speaker", &SpeakerFocus::speaker)
        .rule([](const SpeakerFocus& self, engine::RuleReport& report) {
            rules::assigned(self.speaker, "speaker", report);
        });
}

// Takes the focus for as long as this component is enabled; onDisable() gives it back.
void SpeakerFocus::onEnable() {
    engine::Transform* who = speaker.get();
    auto* cam = engine::ThirdPersonCamera::main(engine());
    if (who && cam) cam->focusOn(*who);
}

void SpeakerFocus::onDisable() {
    auto* cam = engine::ThirdPersonCamera::main(engine());
    // Clears the focus just when it is still on this speaker. If A is enabled, then B takes the
    // focus, disabling A finds B there and leaves it alone.
    if (cam && speaker && cam->focus() == speaker.get()) cam->clearFocus();
}

}  // namespace outrider
