// The player's status panel as the screen shows it: the immediate-mode draw list of each GUI
// pass (frame, three bars, level, two texts, in that order), read after a frame, for the
// values a player's status can hold; how the panel finds its player and loses it; and the
// content rules a designer meets in the checker.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "combat/health_bar_c.h"
#include "platform/packages/fader/screen_fader.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_types.h"
#include "test_world.h"

namespace {

using engine::CharacterStatus;
using engine::GameObject;
using engine::GuiCommand;
using engine::GuiCommandKind;
using engine::Rect;
using outrider::HealthBarC;

// Indices of the panel's commands in the draw list.
enum Element { kFrame, kHp, kMp, kExp, kLevel, kHpText, kMpText, kElementCount };

std::vector<GuiCommand> drawn(const testworld::TestWorld& w) {
    const auto c = w.gui().commands();
    return {c.begin(), c.end()};
}

// A player tagged "Player" with a status, and a HUD object with the panel, its pictures set.
class HealthBar : public testing::Test {
protected:
    GameObject& makePlayer(const std::string& name = "Player") {
        GameObject& p = w.make(name);
        p.setTag("Player");
        p.addComponent<CharacterStatus>();
        return p;
    }
    HealthBarC& makeBar(const std::function<void(HealthBarC&)>& configure = {}) {
        GameObject& hud = w.make("HUD");
        hud.setActive(false);  // so the fields are set before the panel wakes
        HealthBarC& bar = hud.addComponent<HealthBarC>();
        bar.maxHpBar.name = "ui/frame";
        bar.hpBar.name = "ui/hp";
        bar.mpBar.name = "ui/mp";
        bar.expBar.name = "ui/exp";
        if (configure) configure(bar);
        hud.setActive(true);
        return bar;
    }
    CharacterStatus& statusOf(GameObject& p) { return *p.getComponent<CharacterStatus>(); }

    testworld::TestWorld w;
};

// With the defaults and 150 of 200 health, the whole panel in drawing order: pictures first,
// then the texts on top, each in its own rectangle and style.
TEST_F(HealthBar, DrawsFrameBarsLevelAndTextsInOrder) {
    GameObject& p = makePlayer();
    CharacterStatus& s = statusOf(p);
    s.health = 150;
    s.maxHealth = 200;
    s.mana = 40;
    s.maxMana = 80;
    s.exp = 25;
    s.maxExp = 100;
    s.level = 3;
    engine::GuiStyle levelStyle;
    levelStyle.fontSize = 30;
    engine::GuiStyle valueStyle;
    valueStyle.fontSize = 12;
    valueStyle.alignment = engine::TextAnchor::MiddleCenter;
    makeBar([&](HealthBarC& b) {
        b.textStyle = levelStyle;
        b.hpTextStyle = valueStyle;
    });
    w.step();

    const auto c = drawn(w);
    ASSERT_EQ(c.size(), static_cast<std::size_t>(kElementCount));
    struct Expected {
        GuiCommandKind kind;
        std::string text;
        Rect rect;
    };
    const Expected expected[] = {
        {GuiCommandKind::Texture, "ui/frame", {20, 20, 310, 115}},
        {GuiCommandKind::Texture, "ui/hp", {152, 48, 120, 19}},
        {GuiCommandKind::Texture, "ui/mp", {152, 71, 80, 19}},
        {GuiCommandKind::Texture, "ui/exp", {152, 94, 40, 8}},
        {GuiCommandKind::Label, "3", {24, 86, 50, 50}},
        {GuiCommandKind::Label, "150/200", {152, 48, 160, 19}},
        {GuiCommandKind::Label, "40/80", {152, 71, 160, 19}},
    };
    for (int i = 0; i < kElementCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c[i].kind, expected[i].kind);
        EXPECT_EQ(c[i].text, expected[i].text);
        EXPECT_FLOAT_EQ(c[i].rect.x, expected[i].rect.x);
        EXPECT_FLOAT_EQ(c[i].rect.y, expected[i].rect.y);
        EXPECT_FLOAT_EQ(c[i].rect.width, expected[i].rect.width);
        EXPECT_FLOAT_EQ(c[i].rect.height, expected[i].rect.height);
    }
    EXPECT_EQ(c[kLevel].style, levelStyle);
    EXPECT_EQ(c[kHpText].style, valueStyle);
    EXPECT_EQ(c[kMpText].style, valueStyle);
}

// Bar lengths and texts for the values a status can hold. Status defaults: level 1, 100 of
// 100 health and mana, 0 of 100 experience.
TEST_F(HealthBar, LengthsAndTextsFollowTheStatus) {
    struct Case {
        const char* name;
        std::function<void(CharacterStatus&)> set;
        float hp, mp, exp;
        std::string level, hpText, mpText;
    };
    const Case cases[] = {
        {"defaults: full health and mana, no experience", [](CharacterStatus&) {}, 160, 160, 0, "1",
         "100/100", "100/100"},
        {"150 of 200 health",
         [](CharacterStatus& s) {
             s.health = 150;
             s.maxHealth = 200;
         },
         120, 160, 0, "1", "150/200", "100/100"},
        {"equipment bonuses raise the maximums",
         [](CharacterStatus& s) {
             s.addHP = 100;
             s.addMP = 60;
             s.mana = 80;
         },
         80, 80, 0, "1", "100/200", "80/160"},
        {"above the maximum the bar runs past full length",
         [](CharacterStatus& s) {
             s.health = 300;
             s.maxHealth = 200;
             s.exp = 150;
         },
         240, 160, 240, "1", "300/200", "100/100"},
        {"level 7", [](CharacterStatus& s) { s.level = 7; }, 160, 160, 0, "7", "100/100",
         "100/100"},
        {"one third, in single precision",
         [](CharacterStatus& s) {
             s.health = 1;
             s.maxHealth = 3;
         },
         static_cast<float>(100) / 3.f * 1.6f, 160, 0, "1", "1/3", "100/100"},
        {"a maximum of 0 draws that bar empty, the rest as usual",
         [](CharacterStatus& s) {
             s.health = 50;
             s.maxHealth = 0;
             s.mana = 0;
             s.maxMana = 0;
             s.maxExp = 0;
         },
         0, 0, 0, "1", "50/0", "0/0"},
        {"values beyond 32-bit percent arithmetic",
         [](CharacterStatus& s) {
             s.health = 25000000;
             s.maxHealth = 25000000;
             s.mana = 30000000;
             s.maxMana = 60000000;
         },
         160, 80, 0, "1", "25000000/2.5e+07", "30000000/6e+07"},
        {"whole numbers below ten million print as their digits",
         [](CharacterStatus& s) {
             s.level = 9999999;
             s.health = 9999999;
             s.maxHealth = 9999999;
         },
         160, 160, 0, "9999999", "9999999/9999999", "100/100"},
        {"negative maximums print with their sign",
         [](CharacterStatus& s) {
             s.health = 10;
             s.maxHealth = -20;
         },
         -80, 160, 0, "1", "10/-20", "100/100"},
    };
    GameObject& p = makePlayer();
    makeBar();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CharacterStatus& s = statusOf(p);
        s.level = 1;
        s.health = s.maxHealth = s.mana = s.maxMana = s.maxExp = 100;
        s.addHP = s.addMP = s.exp = 0;
        k.set(s);
        w.step();
        const auto c = drawn(w);
        ASSERT_EQ(c.size(), static_cast<std::size_t>(kElementCount));
        EXPECT_FLOAT_EQ(c[kHp].rect.width, k.hp);
        EXPECT_FLOAT_EQ(c[kMp].rect.width, k.mp);
        EXPECT_FLOAT_EQ(c[kExp].rect.width, k.exp);
        EXPECT_FLOAT_EQ(c[kFrame].rect.width, 310);
        EXPECT_EQ(c[kLevel].text, k.level);
        EXPECT_EQ(c[kHpText].text, k.hpText);
        EXPECT_EQ(c[kMpText].text, k.mpText);
    }
}

// The text boxes keep the width of the multiplier the panel was created with.
TEST_F(HealthBar, ChangingTheMultiplierLaterMovesBarsNotTextBoxes) {
    statusOf(makePlayer()).mana = 50;
    HealthBarC& bar = makeBar([](HealthBarC& b) { b.barMultiply = 2.f; });
    w.step();
    EXPECT_FLOAT_EQ(drawn(w)[kHp].rect.width, 200);
    EXPECT_FLOAT_EQ(drawn(w)[kHpText].rect.width, 200);

    bar.barMultiply = 1.f;
    w.step();
    const auto c = drawn(w);
    EXPECT_FLOAT_EQ(c[kHp].rect.width, 100);
    EXPECT_FLOAT_EQ(c[kMp].rect.width, 50);
    EXPECT_FLOAT_EQ(c[kHpText].rect.width, 200);
    EXPECT_FLOAT_EQ(c[kMpText].rect.width, 200);
}

// Laid out in reference pixels, the panel keeps its share of the screen: at one factor for
// both axes (the height's ratio, or the width's on a screen narrower than 16:9), with its
// captions, the level's prefix and the bar tracks the gameplay scene sets.
TEST_F(HealthBar, ScalesWithTheScreenAndSaysWhatItShows) {
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {
        {1920, 1080, 1.f}, {1280, 720, 2.f / 3.f}, {2400, 1080, 1.f}, {1024, 768, 1024.f / 1920.f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.width);
        testworld::TestWorld world;
        engine::setUiScreenSize(world.engine(), k.width, k.height);
        GameObject& p = world.make("Player");
        p.setTag("Player");
        p.addComponent<CharacterStatus>().level = 3;
        GameObject& hud = world.make("HUD");
        hud.setActive(false);
        HealthBarC& bar = hud.addComponent<HealthBarC>();
        bar.hpBar.name = "ui/hp";
        bar.healthLabel = "Health";
        bar.manaLabel = "Stamina";
        bar.levelPrefix = "Lv ";
        bar.levelBoxSize = {150, 44};
        bar.labelWidth = 130;
        bar.labelStyle.fontSize = 30;
        bar.textStyle.fontSize = 32;
        bar.hpTextStyle.fontSize = 28;
        bar.trackColor = {0, 0, 0, 0.75f};
        hud.setActive(true);
        world.step();

        const auto c = drawn(world);
        // Frame, three tracks, three bars, the level, two values, two captions.
        ASSERT_EQ(c.size(), 12u);
        const auto expectRect = [&](const GuiCommand& command, Rect reference) {
            EXPECT_NEAR(command.rect.x, reference.x * k.scale, 1e-3f);
            EXPECT_NEAR(command.rect.y, reference.y * k.scale, 1e-3f);
            EXPECT_NEAR(command.rect.width, reference.width * k.scale, 1e-3f);
            EXPECT_NEAR(command.rect.height, reference.height * k.scale, 1e-3f);
        };
        expectRect(c[0], {20, 20, 310, 115});
        EXPECT_EQ(c[1].kind, GuiCommandKind::FilledRect);  // the health bar's full length
        expectRect(c[1], {152, 48, 160, 19});
        EXPECT_EQ(c[4].text, "ui/hp");
        expectRect(c[4], {152, 48, 160, 19});
        EXPECT_EQ(c[7].text, "Lv 3");
        expectRect(c[7], {24, 86, 150, 44});
        EXPECT_EQ(c[7].style.fontSize, std::lround(32 * k.scale));
        EXPECT_EQ(c[8].text, "100/100");
        EXPECT_EQ(c[8].style.fontSize, std::lround(28 * k.scale));
        EXPECT_EQ(c[10].text, "Health");
        expectRect(c[10], {22, 48, 130, 19});
        EXPECT_EQ(c[11].text, "Stamina");
        expectRect(c[11], {22, 71, 130, 19});
        EXPECT_EQ(c[11].style.fontSize, std::lround(30 * k.scale));
    }
}

// On the HUD's canvas laid out in the safe area, the panel is laid out in that canvas: from its
// corner, clear of rounded corners and a notch, at its scale, so it keeps its place beside
// the rest of the HUD on every screen.
TEST_F(HealthBar, OnACanvasKeepsToItsRectangleAndScale) {
    for (const glm::ivec2 size : {glm::ivec2{2400, 1080}, glm::ivec2{1024, 768}}) {
        SCOPED_TRACE(size.x);
        testworld::TestWorld world;
        engine::setUiScreenSize(world.engine(), size.x, size.y);
        GameObject& p = world.make("Player");
        p.setTag("Player");
        p.addComponent<CharacterStatus>();
        GameObject& hud = world.make("HUD");
        hud.addComponent<engine::Canvas>().fitSafeArea = true;
        hud.addComponent<HealthBarC>().hpTextStyle.fontSize = 28;
        world.step();

        const Rect area = engine::screenRectOf(hud);
        const float scale = engine::canvasScaleOf(hud);
        const engine::UiScreen screen = engine::uiScreenOf(world.engine());
        ASSERT_EQ(area, screen.safeArea);
        const auto c = drawn(world);
        ASSERT_EQ(c.size(), static_cast<std::size_t>(kElementCount));
        // The frame at its default corner (20, 20) and size (310 x 115), in canvas units.
        EXPECT_NEAR(c[kFrame].rect.x, area.x + 20 * scale, 1e-3f);
        EXPECT_NEAR(c[kFrame].rect.y, area.y + 20 * scale, 1e-3f);
        EXPECT_NEAR(c[kFrame].rect.width, 310 * scale, 1e-3f);
        EXPECT_NEAR(c[kHpText].rect.x, area.x + 152 * scale, 1e-3f);
        EXPECT_EQ(c[kHpText].style.fontSize, std::lround(28 * scale));
    }
}

// The panel belongs to its HUD: put away while the HUD's canvas is off or a popup canvas is on,
// and,
// like everything on the screen, under the fader's cover whichever was drawn first.
TEST_F(HealthBar, GoesAwayWithItsHudAndFadesWithTheScreen) {
    GameObject& fade = w.make("Fader");
    engine::ScreenFader& fader = fade.addComponent<engine::ScreenFader>();
    fader.startCovered = false;
    makePlayer();
    HealthBarC& bar = makeBar();
    engine::Canvas& canvas = bar.gameObject().addComponent<engine::Canvas>();
    fader.setCover(0.5f);
    w.step();
    auto c = drawn(w);
    ASSERT_EQ(c.size(), static_cast<std::size_t>(kElementCount) + 1);
    EXPECT_EQ(c.back().kind, GuiCommandKind::FilledRect);
    EXPECT_FLOAT_EQ(c.back().color.a, 0.5f);
    EXPECT_EQ(c.front().text, "ui/frame");

    canvas.setEnabled(false);
    w.step();
    c = drawn(w);
    ASSERT_EQ(c.size(), 1u);  // only the cover
    canvas.setEnabled(true);
    w.step();
    EXPECT_EQ(drawn(w).size(), static_cast<std::size_t>(kElementCount) + 1);

    // A popup canvas that dims the screen covers it while it is on.
    engine::Canvas& popups = w.make("Popups").addComponent<engine::Canvas>();
    bar.hiddenUnder = popups;
    w.step();
    EXPECT_EQ(drawn(w).size(), 1u);
    popups.setEnabled(false);
    w.step();
    EXPECT_EQ(drawn(w).size(), static_cast<std::size_t>(kElementCount) + 1);
}

TEST_F(HealthBar, DisappearsFromThePassAfterThePlayerIsRemoved) {
    GameObject& p = makePlayer();
    makeBar();
    w.step();
    ASSERT_EQ(drawn(w).size(), static_cast<std::size_t>(kElementCount));

    // The object goes at the end of the frame: that frame's pass still shows it.
    w.engine().destroy(p);
    w.step();
    EXPECT_EQ(drawn(w).size(), static_cast<std::size_t>(kElementCount));
    w.step();
    EXPECT_TRUE(drawn(w).empty());
    w.step();
    EXPECT_TRUE(drawn(w).empty());
    EXPECT_EQ(w.errorCount(), 0u);
}

// The player is looked up by tag once, when the panel is created; one set in the scene wins.
TEST_F(HealthBar, FindsThePlayerOnceWhenCreated) {
    {
        SCOPED_TRACE("no player yet: nothing drawn, nothing said, and a later one is not seen");
        HealthBarC& bar = makeBar();
        w.step();
        EXPECT_TRUE(drawn(w).empty());
        GameObject& late = makePlayer();
        w.step();
        EXPECT_TRUE(drawn(w).empty());
        EXPECT_EQ(w.errorCount(), 0u);

        bar.player = late;  // set from outside
        w.step();
        EXPECT_EQ(drawn(w).size(), static_cast<std::size_t>(kElementCount));
        w.engine().destroy(bar.gameObject());
        w.engine().destroy(late);
        w.step();
    }
    {
        SCOPED_TRACE("a player set in the scene is shown, not the one tagged \"Player\"");
        statusOf(makePlayer()).level = 4;
        GameObject& pet = w.make("Pet");
        pet.addComponent<CharacterStatus>().level = 9;
        makeBar([&](HealthBarC& b) { b.player = pet; });
        w.step();
        const auto c = drawn(w);
        ASSERT_EQ(c.size(), static_cast<std::size_t>(kElementCount));
        EXPECT_EQ(c[kLevel].text, "9");
    }
}

// A player without a status is a content fault: the panel draws nothing and says so once.
TEST_F(HealthBar, PlayerWithoutStatusDrawsNothingAndSaysSoOnce) {
    w.make("Dummy").setTag("Player");
    makeBar();
    w.step(3);
    EXPECT_TRUE(drawn(w).empty());
    EXPECT_EQ(w.errorCount(), 1u);
    EXPECT_TRUE(w.logged("HealthBarC on 'HUD': 'Dummy' has no CharacterStatus; nothing is drawn"));
}

// The checker's rules, as it runs them on a built, not yet woken scene.
class Recorder final : public engine::RuleReport {
public:
    std::vector<std::string> lines;
    std::vector<GameObject*> roots;
    bool withRoots = true;
    void problem(std::string_view where, std::string message) override {
        lines.push_back("problem " + std::string(where) + ": " + message);
    }
    void warning(std::string_view where, std::string message) override {
        lines.push_back("warning " + std::string(where) + ": " + message);
    }
    const std::vector<GameObject*>* sceneRoots() const override {
        return withRoots ? &roots : nullptr;
    }
};

TEST_F(HealthBar, ContentRules) {
    GameObject& hud = w.make("HUD");
    hud.setActive(false);
    HealthBarC& bar = hud.addComponent<HealthBarC>();
    auto check = [&](std::vector<GameObject*> roots, bool withRoots = true) {
        Recorder r;
        r.roots = std::move(roots);
        r.withRoots = withRoots;
        for (const engine::RuleDesc& rule : engine::typeOf<HealthBarC>().rules())
            rule.check(&bar, r);
        return r.lines;
    };
    using Lines = std::vector<std::string>;
    const std::string noPlayer =
        "warning player: not set, and the scene has no active object tagged 'Player' to find "
        "when the panel is created: nothing is drawn (a player spawned later is not picked up)";

    EXPECT_EQ(check({&hud}), Lines{noPlayer});
    EXPECT_EQ(check({&hud}, false), Lines{}) << "a prefab's panel may meet its player anywhere";

    GameObject& level = w.make("Level");
    GameObject& hero = w.make("Hero", &level);
    hero.setTag("Player");
    hero.addComponent<CharacterStatus>();
    level.setActive(false);
    EXPECT_EQ(check({&hud, &level}), Lines{noPlayer}) << "under an inactive parent";
    level.setActive(true);
    EXPECT_EQ(check({&hud, &level}), Lines{});

    GameObject& dummy = w.make("Dummy");
    bar.player = dummy;
    EXPECT_EQ(check({&hud, &level, &dummy}),
              Lines{"problem player: 'Dummy' has no CharacterStatus: the panel has nothing to "
                    "show and draws nothing"});
    bar.player = hero;
    for (float multiply : {0.f, -1.f}) {
        bar.barMultiply = multiply;
        EXPECT_EQ(check({&hud, &level}),
                  Lines{"warning barMultiply: not above 0: the bars are drawn with no length"})
            << multiply;
    }
}

}  // namespace
