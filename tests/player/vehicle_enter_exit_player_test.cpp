// The player's side of getting into a car: the forward ray that finds the car and shows the
// HUD's sit-in button, the enter/exit key, the sit-in sequence with its fades, the quick
// entry without fade, the on-foot camera, the keyboard prompt, and the scene-wired
// ControlsShift.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vehicle_world.h"

namespace testworld {
namespace {

using outrider::PlayerType;
using outrider::Travone_EnterExitPlayer;

// The car's flag and the switched-off player must agree; the player's parent is not looked at
// here.
bool seated(VehicleWorld& v) {
    return v.enterExit->isPlayerIn && !v.g.player->activeSelf();
}

// Picks the labels out of the drawn GUI commands, in drawing order, so that other kinds of
// commands do not disturb the count. The result is a copy.
std::vector<engine::GuiCommand> labels(const TestWorld& w) {
    std::vector<engine::GuiCommand> out;
    for (const engine::GuiCommand& c : w.gui().commands())
        if (c.kind == engine::GuiCommandKind::Label) out.push_back(c);
    return out;
}

// The car's near face is 1.5 m ahead of the player and 1.5 m tall, standing on the ground.
TEST(VehicleSight, TheRayFindsTheCarFromWhereThePlayerTypeCastsIt) {
    struct Case {
        const char* name;
        // Third person starts the ray `rayHeight` above the player's position; first person starts
        // it at the position itself. On the ledge that is 1 + 1 = 2 m, over the 1.5 m car, against
        // 1 m, which hits it.
        PlayerType type;
        float playerHeight;  // y of the player's position
        // Lowered to 0.2 on the ledge, the third-person ray starts at 1.2 m and meets the car
        // again.
        float rayHeight;
        // The near face is 1.5 m away, so 2 reaches it and 1.4 falls just short.
        float maxRayDistance;
        bool finds;
    };
    const std::vector<Case> cases = {
        {"third person on the ground", PlayerType::TPS, 0.f, 1.f, 2.f, true},
        {"third person on a 1 m ledge looks over it", PlayerType::TPS, 1.f, 1.f, 2.f, false},
        {"first person on a 1 m ledge", PlayerType::FPS, 1.f, 1.f, 2.f, true},
        {"third person, low ray, on the ledge", PlayerType::TPS, 1.f, 0.2f, 2.f, true},
        {"ray too short", PlayerType::TPS, 0.f, 1.f, 1.4f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleOptions options;
        options.playerType = c.type;
        VehicleWorld v(options);
        v.playerSide->rayHeight = c.rayHeight;
        v.playerSide->maxRayDistance = c.maxRayDistance;
        // Only the height changes; x and z stay where the fixture puts the player, which keeps the
        // distance to the car at 1.5 m.
        v.g.player->transform().setPosition({1.f, c.playerHeight, 2.f});
        v.w.step();
        EXPECT_EQ(v.sitIn->gameObject().activeSelf(), c.finds);
        EXPECT_EQ(v.playerSide->carInSight(), c.finds ? v.enterExit.get() : nullptr);
        // The key must agree with the button: it enters exactly when the ray has found the car.
        v.w.tapKey("f");
        v.w.step();
        EXPECT_EQ(seated(v), c.finds);
    }
}

TEST(VehicleSight, LookingAwayHidesTheSitInButtonOnTheNextFrame) {
    VehicleWorld v;
    // The fixture leaves the player facing the car, so the button starts out shown and hiding it
    // is a real change.
    ASSERT_TRUE(v.sitIn->gameObject().activeSelf());
    ASSERT_TRUE(v.playerSide->hit2.collider);

    v.g.player->transform().setEulerAngles({0.f, 180.f, 0.f});
    v.w.step();
    EXPECT_FALSE(v.sitIn->gameObject().activeSelf());
    // A miss clears the stored hit; the car from the frame before must not linger in it.
    EXPECT_FALSE(v.playerSide->hit2.collider);

    // Something that is not a car in front hides it too; the car again shows it.
    engine::GameObject& wall = v.w.make("Wall");
    wall.transform().setPosition({1.f, 1.f, 0.5f});
    // The wall's near face is at z = 0.6, 1.4 m from the player at z = 2, so it lies within the
    // ray's reach.
    wall.addComponent<engine::BoxCollider>().size = {3.f, 2.f, 0.2f};
    v.w.step();
    EXPECT_FALSE(v.sitIn->gameObject().activeSelf());
    // The hit records whatever solid thing is in front, so a filled `hit2` alone does not mean
    // that a car is in sight.
    EXPECT_EQ(v.playerSide->hit2.gameObject(), &wall);
    v.g.player->transform().setEulerAngles({0.f, 0.f, 0.f});
    v.w.step();
    EXPECT_TRUE(v.sitIn->gameObject().activeSelf());

    // The key while looking at the wall does nothing.
    v.g.player->transform().setEulerAngles({0.f, 180.f, 0.f});
    v.w.step();
    v.w.tapKey("f");
    v.w.step();
    EXPECT_FALSE(v.enterExit->opened);
}

TEST(VehicleSight, ACarPartOrACarInATriggerVolumeStillCounts) {
    VehicleWorld v;
    // A trigger volume (a checkpoint, a zone) between the player and the car.
    engine::GameObject& zone = v.w.make("Zone");
    zone.transform().setPosition({1.f, 1.f, 3.f});
    auto& volume = zone.addComponent<engine::BoxCollider>();
    // Fills z = 2.75 to 3.25, wholly between the player at 2 and the car's face at 3.5, so the ray
    // must pass through it.
    volume.size = {4.f, 4.f, 0.5f};
    volume.isTrigger = true;
    // A solid part on the car (a door) is what the ray meets first.
    engine::GameObject& door = v.w.make("Door", v.car.get());
    // In world space the door reaches from z = 3.4 to 3.5, so its front lies 10 cm before the
    // car's own box.
    door.transform().setLocalPosition({0.f, 0.f, -2.05f});
    door.addComponent<engine::BoxCollider>().size = {2.f, 1.5f, 0.1f};
    v.w.step(2);
    // The hit object is the door, which has no enter/exit component of its own; the car has to be
    // found from the part upwards.
    EXPECT_EQ(v.playerSide->hit2.gameObject(), &door);
    EXPECT_TRUE(v.sitIn->gameObject().activeSelf());
    v.w.tapKey("f");
    v.w.step();
    EXPECT_TRUE(seated(v));
}

TEST(VehicleSitIn, TheButtonFadesTakesTheControlsAndEntersASecondLater) {
    VehicleWorld v;
    v.startLevelOneAtTheCar();
    const engine::ScreenFader& fader = *v.g.hud->fader;
    ASSERT_FLOAT_EQ(fader.cover(), 0.f);
    ASSERT_TRUE(v.g.playerControls->enabled());

    // Makes sure the text is not in the log yet, so the check after the click proves that the
    // click wrote it.
    ASSERT_FALSE(v.w.logged("GameManager"));
    ASSERT_EQ(v.w.click(*v.sitIn), engine::ClickResult::Clicked);
    EXPECT_TRUE(v.w.logged("GameManager"));
    // The controls go at the click itself, a second before the player does.
    EXPECT_FALSE(v.g.playerControls->enabled());
    v.w.advance(0.5);
    EXPECT_FALSE(seated(v));
    EXPECT_GT(fader.cover(), 0.3f);
    // 1.05 s after the click: the wait has just ended, the player is in, and the screen is still
    // dark enough to hide the change.
    v.w.advance(0.55);
    EXPECT_TRUE(seated(v));
    EXPECT_GT(fader.cover(), 0.9f);
    EXPECT_FALSE(v.sitIn->gameObject().activeSelf());
    EXPECT_TRUE(v.g.vehicleCanvas->enabled());
    EXPECT_EQ(v.level().ObjectiveName, "GetOutofCar");
    v.w.advance(2.0);
    EXPECT_FLOAT_EQ(fader.cover(), 0.f);
    EXPECT_EQ(v.w.errorCount(), 0u);
}

// Sitin from a scene call or a script while no car is in sight: no fade, controls kept.
TEST(VehicleSitIn, WithNoCarInSightNothingHappens) {
    VehicleWorld v;
    v.g.player->transform().setEulerAngles({0.f, 180.f, 0.f});
    v.w.step();
    const engine::ScreenFader& fader = *v.g.hud->fader;
    // Lets the scene's opening fade finish, or its cover would be mistaken for one started by the
    // call.
    v.w.advance(1.0);
    ASSERT_FLOAT_EQ(fader.cover(), 0.f);
    v.w.engine().sendMessage(*v.g.player, "Sitin");
    // Longer than the sequence's one-second wait, so a late entry would show up as well.
    v.w.advance(1.5);
    EXPECT_TRUE(v.g.playerControls->enabled());
    EXPECT_FALSE(fader.busy());
    EXPECT_FALSE(v.enterExit->opened);
}

TEST(VehicleSitIn, StartSitInEntersAtOnceWithoutFade) {
    VehicleWorld v;
    v.w.advance(1.5);  // the scene's opening fade is over
    ASSERT_FALSE(v.g.hud->fader->busy());
    // No frame is stepped afterwards: the entry is complete when the message returns. Unlike the
    // button's sequence, it leaves the on-foot controls enabled.
    v.w.engine().sendMessage(*v.g.player, "startSitIn");
    EXPECT_TRUE(seated(v));
    EXPECT_FALSE(v.g.hud->fader->busy());
    EXPECT_TRUE(v.g.playerControls->enabled());
}

TEST(VehicleSitIn, WithoutTheHudButtonTheLogSaysSoAndTheKeyStillWorks) {
    VehicleOptions options;
    options.hudButtons = false;
    VehicleWorld v(options);
    // Written while the fixture started the scene, before any key or click.
    EXPECT_TRUE(v.w.logged("no button"));
    v.w.tapKey("f");
    v.w.step();
    EXPECT_TRUE(seated(v));
}

TEST(VehicleSitIn, TheOnFootCameraFollowsTheComponent) {
    VehicleWorld v;
    EXPECT_TRUE(v.tpsCamera->activeSelf());
    // The camera switches together with the component, at once and without a frame in between.
    v.playerSide->setEnabled(false);
    EXPECT_FALSE(v.tpsCamera->activeSelf());
    v.playerSide->setEnabled(true);
    EXPECT_TRUE(v.tpsCamera->activeSelf());
}

TEST(VehiclePrompt, KeyboardPromptTextAndPlace) {
    struct Case {
        const char* name;
        bool showGui;
        engine::ControllerType type;
        std::string key;
        std::string expected;  // empty: no label
    };
    const std::vector<Case> cases = {
        {"keyboard", true, engine::ControllerType::Keyboard, "f", "Press ''f'' key to Get In"},
        {"other key", true, engine::ControllerType::Keyboard, "e", "Press ''e'' key to Get In"},
        {"mobile", true, engine::ControllerType::Mobile, "f", ""},
        {"not enabled", false, engine::ControllerType::Keyboard, "f", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleOptions options;
        // Needed for the type and key set below; without it the fixture has no settings object to
        // write to.
        options.settings = true;
        VehicleWorld v(options);
        v.settings->controllerType = c.type;
        v.settings->enterExitKey = c.key;
        v.playerSide->showGui = c.showGui;
        // The prompt is drawn by this frame, so the settings and `showGui` have to be in place
        // before it.
        v.w.step();
        const std::vector<engine::GuiCommand> drawn = labels(v.w);
        if (c.expected.empty()) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].text, c.expected);
        // On the 1920 x 1080 screen: x = 1920 - 1920 / 1.7, y = 1080 - 1080 / 1.2.
        EXPECT_NEAR(drawn[0].rect.x, 790.588f, 1e-3f);
        EXPECT_NEAR(drawn[0].rect.y, 180.f, 1e-3f);
        EXPECT_EQ(drawn[0].rect.width, 800.f);
        EXPECT_EQ(drawn[0].rect.height, 100.f);
    }
    // The place scales with the screen: y = 720 - 720 / 1.2 = 120.
    const engine::Rect small = Travone_EnterExitPlayer::promptRect(1280, 720);
    EXPECT_NEAR(small.x, 1280.f - 1280.f / 1.7f, 1e-3f);
    EXPECT_NEAR(small.y, 120.f, 1e-3f);
}

TEST(VehiclePrompt, TheSettingsKeyIsTheOneThatEnters) {
    VehicleOptions options;
    options.settings = true;
    VehicleWorld v(options);
    v.settings->enterExitKey = "e";
    // "f" is the key used when a scene has no settings; once the settings name another, it must
    // stop working.
    v.w.tapKey("f");
    v.w.step();
    EXPECT_FALSE(seated(v));
    v.w.tapKey("e");
    v.w.step();
    EXPECT_TRUE(seated(v));
}

TEST(ControlsShiftButtons, SceneCallsShowAndHideTheButton) {
    VehicleWorld v;
    engine::GameObject& o = v.w.make("Shift");
    auto& shift = o.addComponent<outrider::ControlsShift>();
    shift.SitIn = v.sitIn;
    // Hidden first so that showing it is a visible change. No frame is stepped in this test,
    // because the player faces the car and the sight check would set the button too.
    v.sitIn->gameObject().setActive(false);
    v.w.engine().sendMessage(o, "ShowButton");
    EXPECT_TRUE(v.sitIn->gameObject().activeSelf());
    v.w.engine().sendMessage(o, "HideButton");
    EXPECT_FALSE(v.sitIn->gameObject().activeSelf());
    // With no button assigned, the call must pass without an error line.
    shift.SitIn.reset();
    v.w.engine().sendMessage(o, "ShowButton");
    EXPECT_EQ(v.w.errorCount(), 0u);
}

}  // namespace
}  // namespace testworld
