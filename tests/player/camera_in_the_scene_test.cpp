// The on-foot camera and the pointer in the gameplay scene as the content sets them up: after
// getting out of the town car the camera is never inside it, whichever way it looked; at a
// quest giver the view turns to show the giver beside the player while the quest panel is
// open and gives the view back when it closes; the mouse pointer is captured while playing and
// free while a popup or panel wants clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "game/game_types.h"
#include "game_content.h"
#include "mission/hud_popup_manager.h"
#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/packages/thirdperson/third_person_camera.h"
#include "platform/render/camera.h"
#include "platform/ui/selectable.h"
#include "player/travone_enter_exit_car.h"
#include "test_world.h"

namespace {

using engine::GameObject;

struct Scene {
    testworld::TestWorld w;

    Scene() { testworld::startGameplayScene(w); }

    GameObject& player() { return *w.engine().findWithTag("Player"); }
    engine::ThirdPersonCamera& rig() { return w.get<engine::ThirdPersonCamera>("Main Camera"); }
    outrider::HUD_PopupManager& hud() { return *outrider::HUD_PopupManager::find(w.engine()); }
    bool shown(const std::string& path) {
        const GameObject* o = w.engine().findByPath(path);
        return o && o->activeInHierarchy();
    }
    bool captured() { return w.app().cursorLocked() && !w.app().cursorVisible(); }
};

// The distance from a world point to a box collider of `size` centred at `centre` in the frame
// of `owner` (0 inside it).
float distanceToBox(const engine::Transform& owner, glm::vec3 centre, glm::vec3 size,
                    glm::vec3 world) {
    const glm::vec3 local = glm::inverse(owner.rotation()) * (world - owner.position()) - centre;
    return glm::length(glm::max(glm::abs(local) - size * 0.5f, glm::vec3(0.f)));
}

TEST(CameraInTheScene, AfterGettingOutOfTheCarTheCameraIsNotInsideIt) {
    for (const float yaw : {0.f, 90.f, 180.f, 270.f}) {
        for (const float pitch : {-25.f, 10.f, 45.f}) {
            const bool byButton = yaw == 90.f || yaw == 270.f;
            SCOPED_TRACE(testing::Message()
                         << "yaw " << yaw << " pitch " << pitch << (byButton ? " button" : " key"));
            Scene s;
            s.player().transform().setPosition({-5.5f, 0.f, 8.f});
            s.player().transform().setEulerAngles({0.f, -90.f, 0.f});
            s.w.step(3);
            s.w.tapKey("f");
            s.w.step();
            s.w.advance(1.1);
            auto& car = s.w.get<outrider::Travone_EnterExitCar>("Town Car");
            ASSERT_TRUE(car.isPlayerIn);
            s.rig().transform().setEulerAngles({0.f, yaw, 0.f});
            s.rig().setPitch(pitch);
            if (byButton) {
                ASSERT_EQ(s.w.click(s.w.get<engine::Button>("VehicleCanvas/GetOutOfCar")),
                          engine::ClickResult::Clicked);
                s.w.advance(1.2);
            } else {
                s.w.tapKey("f");
                s.w.step(2);
            }
            ASSERT_FALSE(car.isPlayerIn);
            const glm::vec3 at = s.rig().transform().position();
            const float nearPlane = s.rig().getComponent<engine::Camera>()->nearClipPlane;
            // The town car's body collider: centre (0, 0.75, 0), 1.8 x 1.3 x 4.2.
            EXPECT_GE(distanceToBox(car.transform(), {0, 0.75f, 0}, {1.8f, 1.3f, 4.2f}, at),
                      nearPlane);
        }
    }
}

// Where a point falls on the main camera's screen: x and y from -1 to 1 at the edges.
glm::vec2 onScreen(const engine::ThirdPersonCamera& rig, glm::vec3 world, float aspect) {
    const engine::Transform& t = rig.transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float half = std::tan(glm::radians(rig.getComponent<engine::Camera>()->fieldOfView) / 2);
    return {local.x / (local.z * half * aspect), local.y / (local.z * half)};
}

TEST(CameraInTheScene, AtAQuestGiverTheViewShowsTheGiverBesideThePlayer) {
    for (const float yaw : {0.f, 90.f, 180.f}) {
        SCOPED_TRACE(yaw);
        Scene s;
        EXPECT_TRUE(s.captured());  // free roam: the mouse looks around
        const GameObject& giver = s.w.at("LevelNPC_Manager/QuestGiver Miller");
        const glm::vec3 giverAt = giver.transform().position();
        s.rig().transform().setEulerAngles({10.f, yaw, 0.f});
        s.player().transform().setPosition(giverAt + glm::vec3(0, 0, -1.6f));
        s.w.step(60);
        ASSERT_TRUE(s.shown("PopCanvas/QuestSelection"));
        EXPECT_FALSE(s.captured());  // the panel wants clicks
        ASSERT_TRUE(s.rig().focused());

        // Both on screen at 16:9 and 20:9, the giver to the right of the player, clear of it.
        for (const float aspect : {16.f / 9.f, 20.f / 9.f}) {
            const glm::vec2 me = onScreen(
                s.rig(), s.player().transform().position() + glm::vec3(0, 0.9f, 0), aspect);
            const glm::vec2 them = onScreen(s.rig(), giverAt + glm::vec3(0, 0.9f, 0), aspect);
            for (const glm::vec2 p : {me, them}) {
                EXPECT_LT(std::abs(p.x), 0.9f) << aspect;
                EXPECT_LT(std::abs(p.y), 0.9f) << aspect;
            }
            EXPECT_GT(them.x - me.x, 0.15f) << aspect;
        }

        // Declined: the view is the player's again, and so is the mouse.
        ASSERT_EQ(s.w.click(s.w.get<engine::Button>("PopCanvas/QuestSelection/Close")),
                  engine::ClickResult::Clicked);
        s.w.step(2);
        EXPECT_FALSE(s.rig().focused());
        EXPECT_TRUE(s.captured());
    }
}

TEST(CameraInTheScene, PausingFreesThePointerAndResumingCapturesItAgain) {
    Scene s;
    EXPECT_TRUE(s.captured());
    s.hud().onHideHUD();
    s.w.step();
    EXPECT_FALSE(s.captured());
    s.hud().onShowHUD();
    s.w.step();
    EXPECT_TRUE(s.captured());
    // Leaving the scene lets the pointer go.
    s.w.engine().scenes().loadScene("Menu");
    s.w.step(2);
    EXPECT_FALSE(s.w.app().cursorLocked());
    EXPECT_TRUE(s.w.app().cursorVisible());
}

}  // namespace
