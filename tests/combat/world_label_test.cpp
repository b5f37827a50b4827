// The sign over a quest giver (or the car): its "!" and caption where the object stands on
// the screen, fading with distance, gone behind the camera, while paused, while a popup has
// the screen, and, for a sign meant for a player close by, while he is not.
#include <gtest/gtest.h>

#include <string>

#include "combat/world_label.h"
#include "mission/hud_popup_manager.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "test_world.h"

namespace {

using engine::GuiCommandKind;
using outrider::WorldLabelC;

struct LabelWorld {
    testworld::TestWorld w;
    WorldLabelC* label = nullptr;
    engine::GameObject* player = nullptr;

    LabelWorld() {
        auto& camera = w.make("Main Camera");
        camera.transform().setPosition({0, 2, -10});
        camera.addComponent<engine::Camera>();
        player = &w.make("Player");
        player->setTag("Player");
        auto& giver = w.make("QuestGiver Miller");
        giver.transform().setPosition({0, 0, 10});
        label = &giver.addComponent<WorldLabelC>();
        label->caption = "Miller";
        w.step();
    }
    // Where the label with this text is drawn (its last copy: the shadow comes first).
    std::optional<engine::Rect> drawn(const std::string& text) const {
        std::optional<engine::Rect> at;
        for (const auto& c : w.gui().commands())
            if (c.kind == GuiCommandKind::Label && c.text == text) at = c.rect;
        return at;
    }
};

TEST(WorldLabel, ShowsItsSignAndCaptionOverItsObject) {
    LabelWorld s;
    const auto sign = s.drawn("!");
    const auto caption = s.drawn("Miller");
    ASSERT_TRUE(sign && caption);
    const float middle = static_cast<float>(s.w.gui().screenWidth()) / 2;
    EXPECT_NEAR(sign->x + sign->width / 2, middle, 1.f);
    EXPECT_LT(sign->y, caption->y);  // the "!" over the name
    // 2.5 m up at 20 m from a camera 2 m up: above the middle of the screen.
    EXPECT_LT(caption->y, static_cast<float>(s.w.gui().screenHeight()) / 2);
}

struct HiddenCase {
    const char* name;
    void (*arrange)(LabelWorld&);
};

class WorldLabelHidden : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(WorldLabelHidden, DrawsNothing) {
    LabelWorld s;
    GetParam().arrange(s);
    s.w.step();
    EXPECT_FALSE(s.drawn("!"));
    EXPECT_FALSE(s.drawn("Miller"));
}

INSTANTIATE_TEST_SUITE_P(
    Combat, WorldLabelHidden,
    ::testing::Values(
        HiddenCase{"behind_the_camera",
                   [](LabelWorld& s) {
                       s.label->transform().setPosition({0, 0, -30});
                   }},
        HiddenCase{"beyond_its_distance",
                   [](LabelWorld& s) {
                       s.label->transform().setPosition({0, 0, 200});
                   }},
        HiddenCase{"giver_hidden", [](LabelWorld& s) { s.label->gameObject().setActive(false); }},
        HiddenCase{"over_the_minimap",
                   [](LabelWorld& s) {
                       auto& map = s.w.make("Minimap Camera");
                       map.addComponent<engine::Camera>().viewportRect = {0.4f, 0.f, 0.2f, 0.6f};
                   }},
        HiddenCase{"paused", [](LabelWorld& s) { s.w.engine().time().setTimeScale(0.001); }},
        HiddenCase{"player_not_close_enough",
                   [](LabelWorld& s) {
                       s.label->playerWithin = 5.f;
                       s.player->transform().setPosition({0, 0, -5});
                   }},
        HiddenCase{"player_in_the_car",  // hidden, so nobody tagged Player is live
                   [](LabelWorld& s) {
                       s.label->playerWithin = 50.f;
                       s.player->setActive(false);
                   }},
        HiddenCase{"a_popup_is_up",
                   [](LabelWorld& s) {
                       auto& gm = s.w.make("GameManager");
                       gm.setTag("GameManager");
                       auto& hud = gm.addComponent<outrider::HUD_PopupManager>();
                       auto& popup = s.w.make("QuestSelection");
                       hud.QuestSelection = &popup;
                   }}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(WorldLabel, FadesOverTheLastFifthOfItsDistance) {
    WorldLabelC label;
    label.maxDistance = 100.f;
    EXPECT_EQ(label.opacityAt(10.f), 1.f);
    EXPECT_EQ(label.opacityAt(80.f), 1.f);
    EXPECT_NEAR(label.opacityAt(90.f), 0.5f, 1e-5f);
    EXPECT_EQ(label.opacityAt(100.f), 0.f);
}

}  // namespace
