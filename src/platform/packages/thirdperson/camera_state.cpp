/*
 * Maps what the character is doing to one camera state name.
 */
#include "platform/packages/thirdperson/camera_state.h"

namespace engine {

std::string_view chooseCameraState(const CameraStateInputs& in) {
    if (!in.custom.empty()) return in.custom;
    if (in.crouching) return "Crouch";
    if (in.riding) return "Riding";
    // Strafing while aiming without a shooting weapon falls through to "Default".
    if (in.strafing && !in.aiming) return "Strafing";
    if (in.aiming && in.shootingWeapon) return "Aiming";
    return "Default";
}

}  // namespace engine
