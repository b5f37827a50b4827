// Player-activated events on real physics: the player looks along +z at a chest tagged
// "TriggerEvent" whose EventActivator begins a real EventSequencer; the ray, the "[e] Check"
// prompt in the GUI draw list, the trigger key, the global freeze and the player's own
// colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkpoints/global_condition.h"
#include "checkpoints/player_activate_event.h"
#include "platform/core/engine.h"
#include "platform/packages/rpg/event_activator.h"
#include "platform/packages/rpg/event_sequencer.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gui.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_types.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using outrider::PlayerActivateEvent;
using testworld::TestWorld;

// The player at the origin, facing +z, with a character controller; the chest's event is a
// sequence that waits 10 s, so "running" tells that the key set it off.
struct Yard {
    TestWorld w;
    engine::Ref<GameObject> player;
    engine::Ref<PlayerActivateEvent> activate;

    Yard() {
        GameObject& p = w.make("Player");
        p.setTag("Player");
        p.addComponent<engine::CharacterController>();
        player = p;
    }

    // The component on `where` (the player, or an object under it).
    PlayerActivateEvent& addActivate(GameObject& where) {
        activate = where.addComponent<PlayerActivateEvent>();
        return *activate;
    }
    // A 1 m wide, 2.2 m tall box whose near face is `distance` ahead of the player.
    GameObject& box(const std::string& name, float distance, const std::string& tag = "Untagged") {
        GameObject& o = w.make(name);
        o.setTag(tag);
        o.transform().setPosition({0.f, 1.f, distance + 0.2f});
        o.addComponent<engine::BoxCollider>().size = {1.f, 2.2f, 0.4f};
        return o;
    }
    engine::EventSequencer& chest(float distance, const std::string& name = "Chest") {
        GameObject& o = box(name, distance, "TriggerEvent");
        auto& seq = o.addComponent<engine::EventSequencer>();
        engine::EventStep wait;
        wait.kind = engine::EventStepKind::Wait;
        wait.seconds = 10.f;
        seq.steps.push_back(wait);
        o.addComponent<engine::EventActivator>();
        return seq;
    }

    std::vector<engine::GuiCommand> labels() const {
        std::vector<engine::GuiCommand> out;
        for (const engine::GuiCommand& c : w.gui().commands())
            if (c.kind == engine::GuiCommandKind::Label) out.push_back(c);
        return out;
    }
    void press(const std::string& key) {
        w.tapKey(key);
        w.step();
    }
};

// What the player sees and what the key does, for what stands in front of the player.
TEST(PlayerActivateEvent, PromptAndKeyFollowWhatTheRayMeets) {
    struct Case {
        const char* what;
        float chestDistance;
        float wallDistance;  // an untagged wall in front of the chest; 0: none
        float checkDistance;
        bool chestIsTrigger;
        bool prompt;
    };
    const Case cases[] = {
        {"chest 1 m ahead", 1.f, 0.f, 1.5f, false, true},
        {"chest behind an untagged wall 1 m ahead", 1.3f, 1.f, 1.5f, false, false},
        {"chest 2 m ahead, ray 1.5 m", 2.f, 0.f, 1.5f, false, false},
        {"chest 2 m ahead, ray 2.5 m", 2.f, 0.f, 2.5f, false, true},
        {"chest a trigger volume 1 m ahead", 1.f, 0.f, 1.5f, true, true},
        {"chest 1 m behind", -1.4f, 0.f, 1.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Yard y;
        y.addActivate(*y.player).checkDistance = c.checkDistance;
        engine::EventSequencer& seq = y.chest(c.chestDistance);
        seq.gameObject().getComponent<engine::BoxCollider>()->isTrigger = c.chestIsTrigger;
        if (c.wallDistance > 0) y.box("Wall", c.wallDistance);
        y.w.step(2);

        EXPECT_EQ(y.activate->showUi, c.prompt);
        EXPECT_EQ(y.labels().size(), c.prompt ? 1u : 0u);
        y.press("e");
        EXPECT_EQ(seq.isRunning(), c.prompt);
    }
}

// Without a Talk button the prompt's plate spans its rectangle at the bottom centre, widened to
// the text, which is drawn centred in the plate.
TEST(PlayerActivateEvent, PromptRectangleAndTextFollowTheScreenAndKey) {
    struct Case {
        int width, height;
        const char* key;
        engine::Rect rect;
        const char* text;
        int fontSize;  // 22 reference pixels at the GUI's scale
    };
    const Case cases[] = {
        {1920, 1080, "e", {910.f, 1015.f, 100.f, 50.f}, "[e] Check", 22},
        {1281, 721, "f", {590.f, 656.f, 100.f, 50.f}, "[f] Check", 15},     // integer halving
        {3840, 1080, "e", {1870.f, 1015.f, 100.f, 50.f}, "[e] Check", 22},  // height decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Yard y;
        engine::setUiScreenSize(y.w.engine(), c.width, c.height);
        PlayerActivateEvent& a = y.addActivate(*y.player);
        a.triggerKey = c.key;
        a.textStyle.fontSize = 22;
        y.chest(1.f);
        y.w.step(2);

        // The plate first, under the text, spanning the prompt's rectangle and the text.
        const auto commands = y.w.gui().commands();
        ASSERT_EQ(commands.size(), 2u);
        const engine::GuiCommand& plate = commands[0];
        EXPECT_EQ(plate.kind, engine::GuiCommandKind::FilledRect);
        EXPECT_LE(plate.rect.x, c.rect.x);
        EXPECT_GE(plate.rect.xMax(), c.rect.xMax());
        EXPECT_FLOAT_EQ(plate.rect.x + plate.rect.width / 2, c.rect.x + c.rect.width / 2);
        EXPECT_GE(plate.rect.width, 0.62f * static_cast<float>(c.fontSize) * 9.f);
        EXPECT_EQ(plate.rect.y, c.rect.y);
        EXPECT_EQ(plate.rect.height, c.rect.height);
        EXPECT_EQ(plate.color, a.backingColor);
        const auto labels = y.labels();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].rect, plate.rect);
        EXPECT_EQ(labels[0].text, c.text);
        EXPECT_EQ(labels[0].style.fontSize, c.fontSize);
        EXPECT_EQ(labels[0].style.alignment, engine::TextAnchor::MiddleCenter);
    }
}

// While the Talk button shows with the prompt, the prompt stands centred over it, clear of it
// by 16 of its canvas units, on every screen: it reads as the button's caption and never
// covers it.
TEST(PlayerActivateEvent, PromptStandsOverTheTalkButton) {
    const struct { int width, height; } screens[] = {{1920, 1080}, {1024, 768}, {2400, 1080}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.width);
        Yard y;
        engine::setUiScreenSize(y.w.engine(), screen.width, screen.height);
        GameObject& hud = y.w.make("HUD");
        engine::Canvas& canvas = hud.addComponent<engine::Canvas>();
        canvas.fitSafeArea = true;
        GameObject& talk = y.w.make("Talk", &hud);
        auto& place = talk.addComponent<engine::RectTransform>();
        place.anchorMin = place.anchorMax = {0.5f, 1.f};
        place.pivot = {0.5f, 1.f};
        place.anchoredPosition = {0.f, -75.f};
        place.sizeDelta = {220.f, 80.f};
        PlayerActivateEvent& a = y.addActivate(*y.player);
        a.talkButton = talk.addComponent<engine::Button>();
        y.chest(1.f);
        y.w.step(2);
        ASSERT_TRUE(talk.activeSelf());

        const engine::Rect button = engine::screenRectOf(talk);
        const auto commands = y.w.gui().commands();
        ASSERT_EQ(commands.size(), 2u);
        const engine::Rect plate = commands[0].rect;
        EXPECT_FLOAT_EQ(plate.x + plate.width / 2, button.x + button.width / 2);
        EXPECT_NEAR(button.y - plate.yMax(), 16.f * engine::canvasScaleOf(talk), 1e-3f);
        EXPECT_EQ(commands[1].rect, plate);
    }
}

TEST(PlayerActivateEvent, OnlyTheTriggerKeyActivatesAndOncePerPress) {
    Yard y;
    y.addActivate(*y.player).triggerKey = "f";
    engine::EventSequencer& seq = y.chest(1.f);
    y.w.step(2);

    y.press("e");
    EXPECT_FALSE(seq.isRunning());
    y.w.pressKey("f");  // held: only the frame it went down counts
    y.w.step(3);
    EXPECT_TRUE(seq.isRunning());
    EXPECT_EQ(seq.currentStep(), 0);
}

TEST(PlayerActivateEvent, FreezeAllStopsThePromptAndTheKey) {
    Yard y;
    y.addActivate(*y.player);
    engine::EventSequencer& seq = y.chest(1.f);
    y.w.step(2);
    ASSERT_EQ(y.labels().size(), 1u);

    y.w.engine().record<outrider::GlobalConditions>().freezeAll = true;
    y.w.step();
    EXPECT_TRUE(y.labels().empty());
    y.press("e");
    EXPECT_FALSE(seq.isRunning());

    y.w.engine().record<outrider::GlobalConditions>().freezeAll = false;
    y.w.step();
    EXPECT_EQ(y.labels().size(), 1u);
    y.press("e");
    EXPECT_TRUE(seq.isRunning());
}

// The ray starts on or in the player's body, or crosses it, or meets something the player
// carries: none of it hides the chest. Someone else standing in between does.
TEST(PlayerActivateEvent, TheRaySeesThroughThePlayerOnly) {
    struct Case {
        const char* what;
        glm::vec3 componentAt;  // relative to the player; the origin: on the player itself
        bool shield;            // the player carries a box collider 0.6 m ahead
        bool stranger;          // another character stands 0.6 m ahead
        bool prompt;
    };
    const Case cases[] = {
        {"on the player's feet, inside its controller", {0.f, 0.f, 0.f}, false, false, true},
        {"at eye height inside the controller", {0.f, 1.5f, 0.f}, false, false, true},
        {"behind the body, the ray crossing it", {0.f, 1.5f, -0.8f}, false, false, true},
        {"carrying a shield in front", {0.f, 0.f, 0.f}, true, false, true},
        {"a stranger in between", {0.f, 0.f, 0.f}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Yard y;
        GameObject* where = y.player.get();
        if (c.componentAt != glm::vec3(0.f)) {
            where = &y.w.make("Eyes", y.player.get());
            where->transform().setLocalPosition(c.componentAt);
        }
        y.addActivate(*where).checkDistance = 3.f;
        if (c.shield) {
            GameObject& s = y.w.make("Shield", y.player.get());
            s.transform().setLocalPosition({0.f, 0.5f, 0.6f});
            s.addComponent<engine::BoxCollider>().size = {0.6f, 2.f, 0.1f};
        }
        if (c.stranger) y.box("Stranger", 0.6f);
        engine::EventSequencer& seq = y.chest(1.5f);
        y.w.step(2);

        EXPECT_EQ(y.activate->player.get(), &y.player->transform());
        EXPECT_EQ(y.labels().size(), c.prompt ? 1u : 0u);
        y.press("e");
        EXPECT_EQ(seq.isRunning(), c.prompt);
    }
}

TEST(PlayerActivateEvent, ATriggerKeyThatIsNoKeyNameIsReportedOnceAndNeverWorks) {
    Yard y;
    y.addActivate(*y.player).triggerKey = "Use";
    engine::EventSequencer& seq = y.chest(1.f);
    y.w.step(2);
    for (const char* key : {"e", "u"}) y.press(key);
    y.w.step(10);

    EXPECT_TRUE(y.w.logged("PlayerActivateEvent on 'Player': triggerKey 'Use' is not a key name"));
    EXPECT_EQ(y.w.errorCount(), 1u);
    EXPECT_FALSE(seq.isRunning());
    ASSERT_EQ(y.labels().size(), 1u);  // the prompt names the key as written
    EXPECT_EQ(y.labels()[0].text, "[Use] Check");
}

TEST(PlayerActivateEvent, ACheckedObjectWithoutActivatorOnlyWritesALine) {
    Yard y;
    y.addActivate(*y.player);
    y.box("Sign", 1.f, "TriggerEvent");
    y.w.step(2);
    ASSERT_EQ(y.labels().size(), 1u);
    y.press("e");
    EXPECT_TRUE(y.w.logged("'Sign' is tagged TriggerEvent but has no EventActivator"));
    EXPECT_EQ(y.w.errorCount(), 0u);
}

}  // namespace
