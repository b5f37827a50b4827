#pragma once
// Which camera state the third-person camera takes, from what the character is doing. The
// order of precedence, first match wins:
//   1. the custom state, while one is requested (non-empty)
//   2. "Crouch"   while crouching (so a crouching rider still gets "Crouch")
//   3. "Riding"   while riding
//   4. "Strafing" while strafing and not aiming
//   5. "Aiming"   while aiming with a shooting weapon
//   6. "Default"
// A pure function, so the table is tested on its own and the input component calls it once
// per frame.
#include <string_view>

namespace engine {

struct CameraStateInputs {
    std::string_view custom;
    bool crouching = false;
    bool riding = false;
    bool strafing = false;
    bool aiming = false;
    bool shootingWeapon = false;
};

// The chosen state's name; a custom state is handed back as given (same storage).
std::string_view chooseCameraState(const CameraStateInputs& in);

}  // namespace engine
