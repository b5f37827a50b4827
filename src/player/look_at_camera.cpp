/*
 * Turns an object to face a camera that is either assigned in the scene or found by tag at start.
 * Both start and update go through LookCam, and lookOnlyOnAwake decides which of them calls it.
 * The content rule mirrors the tag lookup, so it warns only when that fallback has nothing to
 * find.
 */
#include "player/look_at_camera.h"

#include <vector>

#include "platform/core/engine.h"

namespace outrider {

namespace {

constexpr const char* kMainCameraTag = "MainCamera";

// Whether the scene has a camera on an object tagged "MainCamera".
bool hasMainCamera(const std::vector<engine::GameObject*>& roots) {
    for (const engine::GameObject* root : roots)
        for (const engine::Camera* camera : root->getComponentsInChildren<engine::Camera>(true))
            if (camera->gameObject().compareTag(kMainCameraTag)) return true;
    return false;
}

// Content rule: with no camera of its own, the scene must give it a main camera to face.
void checkLookAtCamera(const LookAtCamera& self, engine::RuleReport& report) {
    if (self.lookAtCamera) return;
    // The scene's roots may not be available to the report; the rule then stays silent, since it
    // cannot tell whether a main camera exists.
    const std::vector<engine::GameObject*>* roots = report.sceneRoots();
    if (roots && !hasMainCamera(*roots))
        report.warning("lookAtCamera",
                       "not assigned, and the scene has no camera tagged 'MainCamera' to face "
                       "instead; the object will not turn");
}

}  // namespace

void LookAtCamera::describe(engine::TypeInfo<LookAtCamera>& t) {
    t.name("LookAtCamera")
        .field("lookAtCamera", &LookAtCamera::lookAtCamera)
        .field("lookOnlyOnAwake", &LookAtCamera::lookOnlyOnAwake)
        .method("LookCam", &LookAtCamera::LookCam)
        .rule(checkLookAtCamera);
}

void LookAtCamera::start() {
    // An assigned camera wins over the tagged one. The lookup has to come before the LookCam call
    // below, which reads the field it fills.
    if (!lookAtCamera) {
        if (engine::GameObject* main = engine().findWithTag(kMainCameraTag))
            lookAtCamera = main->getComponent<engine::Camera>();
    }
    if (lookOnlyOnAwake) LookCam();
}

void LookAtCamera::update() {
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
    transform().lookAt(camera->transform().position());
}

}  // namespace outrider
