// The camera state's order of precedence.
#include <gtest/gtest.h>

#include <string>

#include "platform/packages/thirdperson/camera_state.h"

namespace {

// One row of the table. The name becomes the end of the test's name, so it must be unique and hold
// only letters, digits or underscores. The inputs are filled by position, so two swapped flags
// would still compile and silently test another case.
struct StateCase {
    const char* name;
    engine::CameraStateInputs in;
    const char* expected;
};

class CameraStateTable : public testing::TestWithParam<StateCase> {};

// The rows expect a custom name to win, then crouching, then riding. Below those, aiming with a
// shooting weapon gives "Aiming" even while strafing, and "Strafing" needs the aim to be down. For
// example, strafing and aiming without a weapon gives "Default", not "Strafing".
TEST_P(CameraStateTable, ChoosesByPrecedence) {
    EXPECT_EQ(engine::chooseCameraState(GetParam().in), GetParam().expected);
}

// Fields: custom, crouching, riding, strafing, aiming, shootingWeapon.
INSTANTIATE_TEST_SUITE_P(
    ThirdPerson, CameraStateTable,
    testing::Values(
        StateCase{"Nothing", {"", false, false, false, false, false}, "Default"},
        StateCase{"CustomBeatsEverything", {"Cutscene", true, true, true, true, true}, "Cutscene"},
        StateCase{"Crouching", {"", true, false, false, false, false}, "Crouch"},
        StateCase{"CrouchingRider", {"", true, true, false, false, false}, "Crouch"},
        StateCase{"CrouchBeatsStrafeAndAim", {"", true, false, true, true, true}, "Crouch"},
        StateCase{"Riding", {"", false, true, false, false, false}, "Riding"},
        StateCase{"RidingBeatsStrafe", {"", false, true, true, false, false}, "Riding"},
        StateCase{"RidingBeatsAim", {"", false, true, false, true, true}, "Riding"},
        StateCase{"Strafing", {"", false, false, true, false, false}, "Strafing"},
        StateCase{"StrafingWhileAimingAims", {"", false, false, true, true, true}, "Aiming"},
        StateCase{"StrafingWhileAimingUnarmed", {"", false, false, true, true, false}, "Default"},
        StateCase{"AimingArmed", {"", false, false, false, true, true}, "Aiming"},
        StateCase{"AimingUnarmed", {"", false, false, false, true, false}, "Default"},
        StateCase{"ArmedNotAiming", {"", false, false, false, false, true}, "Default"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
