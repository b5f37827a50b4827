// The minimap's overlay as the GUI pass draws it: a frame round the inset camera's viewport,
// the live markers (pinned ones kept on the rim when their object is off the map), and the
// player as an arrow pointing the way he faces; nothing while the map camera is off.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/ui/minimap_marker.h"
#include "platform/ui/minimap_overlay.h"
#include "test_world.h"

namespace {

using engine::GuiCommandKind;
using engine::MinimapMarker;
using engine::MinimapOverlay;
using engine::Rect;

// A map camera 80 m over the origin looking straight down (north up) in the top-right
// corner of the screen, and the player at the origin facing east.
struct MapWorld {
    testworld::TestWorld w;
    engine::Camera* camera = nullptr;
    engine::GameObject* player = nullptr;

    MapWorld() {
        auto& map = w.make("Minimap Camera");
        map.transform().setPosition({0, 80, 0});
        map.transform().setEulerAngles({90, 0, 0});
        camera = &map.addComponent<engine::Camera>();
        camera->viewportRect = {0.75f, 0.f, 0.25f, 0.25f};
        map.addComponent<MinimapOverlay>();
        player = &w.make("Player");
        player->setTag("Player");
        player->transform().setEulerAngles({0, 90, 0});
    }
    MinimapMarker& marker(glm::vec3 at, glm::vec4 colour, bool pinned) {
        auto& m = w.make("Marker").addComponent<MinimapMarker>();
        m.transform().setPosition(at);
        m.color = colour;
        m.pinnedToEdge = pinned;
        return m;
    }
    Rect map() const { return MinimapOverlay::mapRect(*camera, {1920.f, 1080.f}); }
    // The centre of the filled square drawn in `colour`, if any.
    std::optional<glm::vec2> squareOf(glm::vec4 colour) const {
        for (const auto& c : w.gui().commands())
            if (c.kind == GuiCommandKind::FilledRect && c.color == colour)
                return glm::vec2(c.rect.x + c.rect.width / 2, c.rect.y + c.rect.height / 2);
        return std::nullopt;
    }
};

bool inside(glm::vec2 p, const Rect& r) {
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

TEST(MinimapOverlay, FramesTheMapAndShowsMarkersNorthUp) {
    MapWorld s;
    const glm::vec4 checkpoint{1, 0.8f, 0.2f, 1}, giver{1, 0.8f, 0.1f, 1}, far{0, 0, 1, 1};
    s.marker({10, 0, 10}, checkpoint, true);  // north-east of the player, on the map
    s.marker({-500, 0, 0}, giver, false);     // far west: off the map, not pinned
    s.marker({0, 0, -900}, far, true);        // far south: off the map, pinned
    s.w.step();

    const Rect map = s.map();
    const glm::vec2 centre{map.x + map.width / 2, map.y + map.height / 2};
    const auto cp = s.squareOf(checkpoint);
    ASSERT_TRUE(cp);
    EXPECT_TRUE(inside(*cp, map));
    EXPECT_GT(cp->x, centre.x);  // east is right
    EXPECT_LT(cp->y, centre.y);  // north is up
    EXPECT_FALSE(s.squareOf(giver));
    const auto south = s.squareOf(far);
    ASSERT_TRUE(south);
    EXPECT_TRUE(inside(*south, map));
    EXPECT_GT(south->y, map.yMax() - map.height * 0.15f);  // on the bottom rim
    EXPECT_NEAR(south->x, centre.x, 1.f);

    // The frame: four bars just outside the map, and the north badge's "N".
    std::size_t bars = 0;
    bool north = false;
    for (const auto& c : s.w.gui().commands()) {
        if (c.kind == GuiCommandKind::FilledRect &&
            (c.rect.yMax() <= map.y + 0.5f || c.rect.y >= map.yMax() - 0.5f ||
             c.rect.xMax() <= map.x + 0.5f || c.rect.x >= map.xMax() - 0.5f))
            ++bars;
        north = north || (c.kind == GuiCommandKind::Label && c.text == "N");
    }
    EXPECT_GE(bars, 4u);
    EXPECT_TRUE(north);
}

TEST(MinimapOverlay, ThePlayersArrowPointsTheWayHeFaces) {
    MapWorld s;
    s.w.step();
    const glm::vec4 white{1, 1, 1, 1};
    const Rect map = s.map();
    const float cx = map.x + map.width / 2;
    // The arrow's tip reaches further from its centre than its tail: facing east, the tip is
    // the part right of the centre.
    float tipReach = 0;
    ASSERT_TRUE(s.squareOf(white));
    for (const auto& c : s.w.gui().commands())
        if (c.kind == GuiCommandKind::FilledRect && c.color == white)
            tipReach = std::max(tipReach, c.rect.xMax() - cx);
    float tailReach = 0;
    for (const auto& c : s.w.gui().commands())
        if (c.kind == GuiCommandKind::FilledRect && c.color == white)
            tailReach = std::max(tailReach, cx - c.rect.x);
    EXPECT_GT(tipReach, tailReach);
}

TEST(MinimapOverlay, NothingWhileTheMapCameraIsOff) {
    MapWorld s;
    s.marker({10, 0, 10}, {1, 0, 0, 1}, true);
    s.camera->gameObject().setActive(false);
    s.w.step();
    EXPECT_TRUE(s.w.gui().commands().empty());
}

struct PinCase {
    const char* name;
    glm::vec2 point;
    glm::vec2 expected;
};

class MinimapPin : public ::testing::TestWithParam<PinCase> {};

TEST_P(MinimapPin, KeepsInsidePointsAndMovesOthersToTheRimTowardsThem) {
    const Rect rect{100, 100, 200, 100};  // centre (200, 150); with a margin of 10, half 90 x 40
    const glm::vec2 got = MinimapOverlay::pinned(GetParam().point, rect, 10.f);
    EXPECT_NEAR(got.x, GetParam().expected.x, 1e-3f);
    EXPECT_NEAR(got.y, GetParam().expected.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, MinimapPin,
    ::testing::Values(PinCase{"inside", {150, 120}, {150, 120}},
                      PinCase{"far_right", {1100, 150}, {290, 150}},
                      PinCase{"far_above", {200, -850}, {200, 110}},
                      PinCase{"corner_way_off", {200 + 900, 150 + 400}, {290, 190}}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
