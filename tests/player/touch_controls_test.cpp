// The gameplay scene's touch controls as the content lays them out, played through the real
// loader: every way into the town car and out of it, pausing and a scripted sequence in the
// car, the horse near, far and ridden. In each state the controls on screen are exactly the
// ones that act, and no two of them overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "checkpoints/level_npc.h"
#include "game/game_types.h"
#include "game_content.h"
#include "mission/hud_popup_manager.h"
#include "platform/content/asset_kinds.h"
#include "platform/content/content_index.h"
#include "platform/content/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/packages/riding/mount.h"
#include "platform/packages/riding/rider.h"
#include "platform/packages/thirdperson/third_person_input.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/control_overlap.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_events.h"
#include "player/ride_on_off.h"
#include "player/travone_enter_exit_car.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using Names = std::vector<std::string>;

// The controls this test follows (others, such as the pause and action buttons, belong to the
// level flow; they still count for overlaps).
const Names kFollowed = {
    "HUD/RideButton",
    "HUD/SitInCar",
    "HUD/WalkModeToggle",
    "PlayerControls/On Foot/Aim",
    "PlayerControls/On Foot/Fire",
    "PlayerControls/On Foot/Joystick",
    "PlayerControls/On Foot/Jump",
    "PlayerControls/On Foot/Sprint",
    "PlayerControls/Riding/Gallop",
    "PlayerControls/Riding/Reins",
    "VehicleCanvas/Brake",
    "VehicleCanvas/GetOutOfCar",
    "VehicleCanvas/Steering",
    "VehicleCanvas/Throttle",
};
const Names kWalking = {"HUD/WalkModeToggle",          "PlayerControls/On Foot/Aim",
                        "PlayerControls/On Foot/Fire", "PlayerControls/On Foot/Joystick",
                        "PlayerControls/On Foot/Jump", "PlayerControls/On Foot/Sprint"};
const Names kDriving = {"VehicleCanvas/Brake", "VehicleCanvas/GetOutOfCar",
                        "VehicleCanvas/Steering", "VehicleCanvas/Throttle"};

Names plus(Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    return a;
}

struct Scene {
    testworld::TestWorld w;

    Scene() { testworld::startGameplayScene(w); }

    GameObject& at(const std::string& path) { return w.at(path); }
    template <class T>
    T& get(const std::string& path) {
        return w.get<T>(path);
    }
    GameObject& player() { return *w.engine().findWithTag("Player"); }
    outrider::HUD_PopupManager& hud() { return *outrider::HUD_PopupManager::find(w.engine()); }
    outrider::Travone_EnterExitCar& car() {
        return get<outrider::Travone_EnterExitCar>("Town Car");
    }
    engine::Rider& rider() { return *player().getComponent<engine::Rider>(); }

    // Every control a player sees and can press now, on every canvas.
    std::vector<const GameObject*> shown() {
        std::vector<const GameObject*> out;
        for (GameObject* root : w.engine().sceneRoots())
            for (const engine::Canvas* c : root->getComponentsInChildren<engine::Canvas>(true))
                for (const engine::Transform* t :
                     c->gameObject().getComponentsInChildren<engine::Transform>(false)) {
                    const GameObject& o = t->gameObject();
                    if (engine::isControl(o) && !engine::disabledCanvasAbove(o) &&
                        std::find(out.begin(), out.end(), &o) == out.end())
                        out.push_back(&o);
                }
        return out;
    }
    // The followed controls on screen, by path, sorted.
    Names followedShown() {
        Names out;
        for (const GameObject* o : shown())
            if (const std::string p = o->transform().path();
                std::find(kFollowed.begin(), kFollowed.end(), p) != kFollowed.end())
                out.push_back(p);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Pairs of controls on screen whose rectangles overlap.
    Names overlaps() {
        Names out;
        const std::vector<const GameObject*> s = shown();
        for (std::size_t i = 0; i < s.size(); ++i)
            for (std::size_t j = i + 1; j < s.size(); ++j) {
                const engine::Rect a = engine::screenRectOf(*s[i]);
                const engine::Rect b = engine::screenRectOf(*s[j]);
                if (std::min(a.xMax(), b.xMax()) > std::max(a.x, b.x) &&
                    std::min(a.yMax(), b.yMax()) > std::max(a.y, b.y) &&
                    !s[i]->transform().isChildOf(s[j]->transform()) &&
                    !s[j]->transform().isChildOf(s[i]->transform()))
                    out.push_back(s[i]->transform().path() + " over " + s[j]->transform().path());
            }
        return out;
    }

    // On foot beside the car's right side, facing it: the sit-in button shows.
    void standAtTheCar() {
        player().transform().setPosition({-5.5f, 0.f, 8.f});
        player().transform().setEulerAngles({0.f, -90.f, 0.f});
        w.step(3);
    }
    void standAt(glm::vec3 p) {
        player().transform().setPosition(p);
        w.step(3);
    }
};

enum class Way { Key, Button };

struct Trip {
    const char* name;
    Way in;
    Way out;
};

class CarTrip : public testing::TestWithParam<Trip> {};

TEST_P(CarTrip, InTheCarOnlyTheVehicleControlsAndOnFootOnlyTheOnFootOnes) {
    Scene s;
    s.standAtTheCar();
    const Names atTheCar = plus(kWalking, {"HUD/RideButton", "HUD/SitInCar"});
    ASSERT_EQ(s.followedShown(), atTheCar);
    EXPECT_EQ(s.overlaps(), Names{});

    if (GetParam().in == Way::Key) {
        s.w.tapKey("f");
        s.w.step();
    } else {
        ASSERT_EQ(s.w.click(s.get<engine::Button>("HUD/SitInCar")), engine::ClickResult::Clicked);
        s.w.step();
        EXPECT_EQ(s.followedShown(), Names{});  // the fade: nothing to press until seated
        s.w.advance(1.1);
    }
    ASSERT_TRUE(s.car().isPlayerIn);
    s.w.advance(1.1);  // past the cool-down, standing still: the get-out button shows
    EXPECT_EQ(s.followedShown(), kDriving);
    EXPECT_EQ(s.overlaps(), Names{});

    if (GetParam().out == Way::Key) {
        s.w.tapKey("f");
        s.w.step(2);
    } else {
        ASSERT_EQ(s.w.click(s.get<engine::Button>("VehicleCanvas/GetOutOfCar")),
                  engine::ClickResult::Clicked);
        s.w.advance(1.2);
    }
    ASSERT_FALSE(s.car().isPlayerIn);
    ASSERT_TRUE(s.player().activeSelf());
    const Names onFoot = s.followedShown();
    // Standing beside the car, which it may or may not face: the walking controls and the
    // ride button (it calls the horse from here), with or without the sit-in button.
    EXPECT_TRUE(onFoot == plus(kWalking, {"HUD/RideButton"}) || onFoot == atTheCar)
        << testing::PrintToString(onFoot);
    EXPECT_EQ(s.overlaps(), Names{});
}

INSTANTIATE_TEST_SUITE_P(EveryWayInAndOut, CarTrip,
                         testing::Values(Trip{"KeyInKeyOut", Way::Key, Way::Key},
                                         Trip{"KeyInButtonOut", Way::Key, Way::Button},
                                         Trip{"ButtonInKeyOut", Way::Button, Way::Key},
                                         Trip{"ButtonInButtonOut", Way::Button, Way::Button}),
                         [](const testing::TestParamInfo<Trip>& i) { return i.param.name; });

TEST(TouchControls, PauseAndAScriptedSequenceInTheCarGiveTheVehicleControlsBack) {
    Scene s;
    s.standAtTheCar();
    s.w.tapKey("f");
    s.w.step();
    s.w.advance(1.1);
    ASSERT_EQ(s.followedShown(), kDriving);

    // Paused: nothing to press below the popup; resumed: the vehicle controls, not the on-foot
    // ones that resuming enables.
    s.hud().onHideHUD();
    s.w.step();
    EXPECT_EQ(s.followedShown(), Names{});
    s.hud().onShowHUD();
    s.w.step();
    EXPECT_EQ(s.followedShown(), kDriving);

    // A checkpoint's sequence takes the controls and gives the on-foot ones back at its end.
    s.hud().onhideControl();
    s.w.step();
    EXPECT_EQ(s.followedShown(), Names{});
    s.hud().onshowcontrol();
    s.w.step();
    EXPECT_EQ(s.followedShown(), kDriving);
}

TEST(TouchControls, ASequenceOnFootTakesTheHudControlsToo) {
    Scene s;
    s.standAtTheCar();
    s.hud().onhideControl();
    s.w.step();
    EXPECT_EQ(s.followedShown(), Names{});  // no ride, walk or sit-in button left behind
    s.hud().onshowcontrol();
    s.w.step();
    EXPECT_EQ(s.followedShown(), plus(kWalking, {"HUD/RideButton", "HUD/SitInCar"}));
}

TEST(TouchControls, TheRideButtonShowsOnlyWhereAPressActs) {
    Scene s;
    const glm::vec3 horse = s.at("Horse").transform().position();
    auto& button = s.get<engine::Button>("HUD/RideButton");

    // Beside the horse: it mounts. While getting on and off it is gone; riding it dismounts.
    s.standAt(horse + glm::vec3(0.f, 0.f, -1.5f));
    ASSERT_TRUE(s.rider().canMount);
    EXPECT_EQ(s.followedShown(), plus(kWalking, {"HUD/RideButton"}));
    ASSERT_EQ(s.w.click(button), engine::ClickResult::Clicked);
    s.w.step();
    EXPECT_EQ(s.followedShown(), kWalking);  // getting on
    s.w.advance(0.5 + s.rider().mountDuration + 0.1);
    ASSERT_TRUE(s.rider().isMounted());
    EXPECT_EQ(s.followedShown(), (Names{"HUD/RideButton", "PlayerControls/Riding/Gallop",
                                        "PlayerControls/Riding/Reins"}));
    EXPECT_EQ(s.overlaps(), Names{});
    ASSERT_EQ(s.w.click(button), engine::ClickResult::Clicked);
    s.w.advance(1.5);  // off the horse, the get-off's 2 s not yet over: a press would undo it
    EXPECT_EQ(s.followedShown(),
              (Names{"PlayerControls/Riding/Gallop", "PlayerControls/Riding/Reins"}));
    s.w.advance(0.6);
    EXPECT_EQ(s.followedShown(), plus(kWalking, {"HUD/RideButton"}));

    // Far from it: a press calls it, and the message line says so.
    s.standAt(horse + glm::vec3(0.f, 0.f, -20.f));
    ASSERT_FALSE(s.rider().canMount);
    EXPECT_EQ(s.followedShown(), plus(kWalking, {"HUD/RideButton"}));
    ASSERT_EQ(s.w.click(button), engine::ClickResult::Clicked);
    s.w.step();
    EXPECT_TRUE(s.get<engine::Mount>("Horse").isComing());
    const auto& message = s.get<engine::Text>("HUD/SpecialMessage");
    EXPECT_TRUE(message.gameObject().activeSelf());
    EXPECT_EQ(message.text, outrider::RideOnOff::kHorseComing);

    // With no horse to call, far from any, a press would do nothing: no button.
    s.rider().storedMount.reset();
    s.w.step();
    EXPECT_EQ(s.followedShown(), kWalking);
}

// A tap on the walk toggle reaches it and switches the player's gait: walk mode on, then off.
TEST(TouchControls, TheWalkToggleTakesATapOnItsCentreAndSwitchesTheGait) {
    Scene s;
    auto& toggle = s.get<engine::Toggle>("HUD/WalkModeToggle");
    auto& gait = s.get<engine::ThirdPersonInput>("Player");
    ASSERT_FALSE(toggle.isOn());
    ASSERT_FALSE(gait.walking);
    const glm::vec2 centre = engine::screenRectOf(toggle.gameObject()).center();
    for (const bool expected : {true, false}) {
        s.w.ui().pointerDown(s.w.engine(), centre);
        s.w.ui().pointerUp(s.w.engine(), centre);
        s.w.step();
        EXPECT_EQ(toggle.isOn(), expected);
        EXPECT_EQ(gait.walking, expected);
    }
}

}  // namespace
