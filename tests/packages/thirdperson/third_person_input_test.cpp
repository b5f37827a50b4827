// The input component: what it reads from Input, its toggles and held aim, and the camera
// state it chooses each frame.
#include <gtest/gtest.h>

#include "thirdperson_scene.h"

namespace thirdpersontest {
namespace {

TEST(ThirdPersonInput, ReadsTheMoveAxesCutToLengthOne) {
    Scene s;
    s.w.pressKey("w");
    s.w.pressKey("d");
    s.w.step();
    EXPECT_NEAR(s.in.moveInput().x, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(s.in.moveInput().y, std::sqrt(0.5f), 1e-5);
    s.w.releaseKey("d");
    s.w.input().setAxis("Vertical", -0.5f);  // on-screen stick, added to the key's 1
    s.w.step();
    EXPECT_EQ(s.in.moveInput(), glm::vec2(0.f, 0.5f));
    s.w.input().setAxis("Mouse X", 3.f);
    s.w.step();
    EXPECT_EQ(s.in.lookInput(), glm::vec2(3.f, 0.f));
}

TEST(ThirdPersonInput, CrouchAndStrafeToggleAndAimIsHeld) {
    Scene s;
    s.w.tapKey("c");
    s.w.tapKey("tab");
    s.w.step();
    EXPECT_TRUE(s.in.crouching);
    EXPECT_TRUE(s.in.strafing);
    s.w.step(3);  // held state does not toggle again
    EXPECT_TRUE(s.in.crouching);
    s.w.tapKey("c");
    s.w.step();
    EXPECT_FALSE(s.in.crouching);
    EXPECT_TRUE(s.in.strafing);

    s.w.input().queueMouseButton(1, true);  // Fire2
    s.w.step(2);
    EXPECT_TRUE(s.in.aiming);
    s.w.input().queueMouseButton(1, false);
    s.w.step();
    EXPECT_FALSE(s.in.aiming);
    // Code may set it (an on-screen aim button); it holds until the button's next edge.
    s.in.aiming = true;
    s.w.step(3);
    EXPECT_TRUE(s.in.aiming);
    EXPECT_EQ(s.w.errorCount(), 0u);  // Fire2 is a known button
}

TEST(ThirdPersonInput, JumpAndSprintAsPressedAndHeld) {
    Scene s;
    s.w.tapKey("space");
    s.w.pressKey("left shift");
    s.w.step();
    EXPECT_TRUE(s.in.jumpPressed());
    EXPECT_TRUE(s.in.sprinting());
    s.w.step();
    EXPECT_FALSE(s.in.jumpPressed());
    EXPECT_TRUE(s.in.sprinting());
}

TEST(ThirdPersonInput, ChoosesTheCameraStateEveryFrame) {
    Scene s;
    EXPECT_EQ(s.in.cameraState(), "Default");
    s.in.riding = true;
    s.w.step();
    EXPECT_EQ(s.in.cameraState(), "Riding");
    s.w.tapKey("c");  // a crouching rider: Crouch wins
    s.w.step();
    EXPECT_EQ(s.in.cameraState(), "Crouch");
    s.in.requestCameraState("Dialogue");
    s.w.step();
    EXPECT_EQ(s.in.cameraState(), "Dialogue");
    s.in.clearCameraState();
    s.in.crouching = false;
    s.in.riding = false;
    s.w.step();
    EXPECT_EQ(s.in.cameraState(), "Default");
}

TEST(ThirdPersonInput, ReadsNothingWhileDisabled) {
    Scene s;
    s.w.pressKey("w");
    s.w.step();
    ASSERT_EQ(s.in.moveInput(), glm::vec2(0.f, 1.f));
    s.in.setEnabled(false);
    s.w.step();
    EXPECT_EQ(s.in.moveInput(), glm::vec2(0.f));
    const glm::vec3 before = s.at();
    s.w.step(10);
    EXPECT_EQ(s.at(), before);  // the controller gets no stick either
}

}  // namespace
}  // namespace thirdpersontest
