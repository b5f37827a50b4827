// Widget state: drop-down value clamping and its list, toggles, fill amounts, and layout with
// the canvas's one scale factor and the screen's safe area.
#include <cmath>
#include <limits>
#include <string>

#include "platform/render/camera.h"
#include "platform/ui/camera_viewport.h"
#include "platform/ui/ui_snapshot.h"
#include "ui_world.h"

namespace {

using namespace engine;
using uitest::UiWorld;

// One row of the table: `set` goes through setValue, `expected` is what value() must read
// afterwards, and `fires` tells whether the listener must hear of it.
struct DropdownValueCase {
    const char* name;
    std::vector<std::string> options;
    int start;  // set quietly first
    int set;
    int expected;
    bool fires;
};

class DropdownValues : public ::testing::TestWithParam<DropdownValueCase> {};

TEST_P(DropdownValues, ValueIsClampedAndNotifiesOnlyOnChange) {
    const DropdownValueCase& c = GetParam();
    UiWorld w;
    Dropdown& d = w.panel("List", w.canvas("HUD"), {0, 0, 200, 40}).addComponent<Dropdown>();
    // Options go in before the start value, so that the start index has options to point at.
    d.setOptions(c.options);
    d.setValueWithoutNotify(c.start);
    // The listener is added after the start value is in place, so `heard` can hold only what
    // setValue causes.
    std::vector<int> heard;
    d.onValueChanged.addListener([&heard](int v) { heard.push_back(v); });
    d.setValue(c.set);
    EXPECT_EQ(d.value(), c.expected);
    // Comparing the whole vector checks the number of notices and their argument at once: setting
    // 9 with three options must be heard once, as the clamped 2.
    EXPECT_EQ(heard, c.fires ? std::vector<int>{c.expected} : std::vector<int>{});
}

// Whether the value changed is judged after clamping. In "past_the_last_again" the value is 1 of
// two options; asking for 2 clamps back to 1, so nobody is told. With no options the value stays 0
// whatever is asked.
INSTANTIATE_TEST_SUITE_P(
    Ui, DropdownValues,
    ::testing::Values(DropdownValueCase{"in_range", {"a", "b", "c"}, 0, 2, 2, true},
                      DropdownValueCase{"above", {"a", "b", "c"}, 0, 9, 2, true},
                      DropdownValueCase{"below", {"a", "b", "c"}, 2, -4, 0, true},
                      DropdownValueCase{"same", {"a", "b", "c"}, 1, 1, 1, false},
                      DropdownValueCase{"past_the_last_again", {"a", "b"}, 1, 2, 1, false},
                      DropdownValueCase{"no_options", {}, 0, 3, 0, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Dropdowns, SceneValueReadsClampedAndCaptionFollows) {
    UiWorld w;
    GameObject& canvas = w.canvas("HUD");
    GameObject& o = w.panel("List", canvas, {0, 0, 200, 40});
    GameObject& caption = w.engine.createObject("Caption", &o.transform());
    Text& label = caption.addComponent<Text>();
    w.engine.beginWakeBatch();  // as a scene loader does: fields first, then wake
    Dropdown& d = o.addComponent<Dropdown>();
    const TypeDesc& type = typeOf<Dropdown>();
    d.setOptions({"Find the car", "Drive home"});
    // Writes the field through its type description, as scene data does, instead of calling
    // setValue. The codec accepts 5 although there are two options; the clamping has to show up
    // when value() is read.
    ASSERT_TRUE(type.field("value")->codec->set(type.field("value")->address(&d), Value(5)));
    // The caption is linked after the options and the value, so neither of those calls can have
    // written it. Its text must appear below without any further setValue.
    d.captionText = &label;
    w.engine.endWakeBatch();
    EXPECT_EQ(d.value(), 1);
    EXPECT_EQ(label.text, "Drive home");
    // With no options left, the index falls back to 0 and the caption is emptied instead of
    // keeping "Drive home".
    d.clearOptions();
    EXPECT_EQ(d.value(), 0);
    EXPECT_EQ(label.text, "");
}

// Shared set-up for the open-list tests. Members are initialised in declaration order and each
// initialiser uses the ones above it, so `w` must stay first and `canvas` must come before the two
// widgets.
struct DropdownScene {
    UiWorld w;
    GameObject& canvas = w.canvas("HUD");
    // A button where the list opens, to show that the list covers it.
    Button& under = w.button("Under", canvas, {0, 40, 200, 200});
    Dropdown& d = w.panel("List", canvas, {0, 0, 200, 40}).addComponent<Dropdown>();
    std::vector<int> heard;
    DropdownScene() {
        d.setOptions({"one", "two", "three"});
        // The listener captures `this`, so a scene must be built in place: a copy would leave the
        // listener writing to the first object's `heard`.
        d.onValueChanged.addListener([this](int v) { heard.push_back(v); });
    }
};

TEST(Dropdowns, OpenPickAndClose) {
    DropdownScene s;
    // Rows are as high as the drop-down and start at its bottom edge: row 2 begins at 40 + 2 * 40
    // = 120. The three rows span y 40 to 160, all within the button's 40 to 240.
    EXPECT_EQ(s.d.itemRect(2), (Rect{0, 120, 200, 40}));
    // Taps the drop-down's centre, (100, 20), which opens the list through the pointer instead of
    // through show().
    s.w.tap(s.d);
    ASSERT_TRUE(s.d.isExpanded());
    s.w.tap({100, 130});  // row 2, over the button
    EXPECT_FALSE(s.d.isExpanded());
    EXPECT_EQ(s.d.value(), 2);
    EXPECT_EQ(s.heard, std::vector<int>{2});
    EXPECT_EQ(s.w.clicks("Under"), 0u);

    // Press on one row, release on another: nothing picked, still open.
    s.w.tap(s.d);
    // Row 0 covers y 40 to 80 and row 1 covers 80 to 120, so press and release land on different
    // rows. A pick needs both on the same row.
    s.w.press({100, 50});
    s.w.release({100, 90});
    EXPECT_TRUE(s.d.isExpanded());
    EXPECT_EQ(s.d.value(), 2);

    // Picking the option already chosen closes without a change.
    s.w.tap({100, 130});
    EXPECT_FALSE(s.d.isExpanded());
    // Still the single entry from the first pick: choosing 2 again is no change.
    EXPECT_EQ(s.heard, std::vector<int>{2});

    // A click outside the list only closes it; the drop-down itself counts as outside.
    for (glm::vec2 outside : {glm::vec2{1000, 500}, glm::vec2{100, 20}}) {
        // Each round opens the list afresh. The second point lies on the drop-down, which normally
        // opens the list when clicked; here the click must close the list and not open it again.
        s.d.show();
        s.w.tap(outside);
        EXPECT_FALSE(s.d.isExpanded());
    }
    EXPECT_EQ(s.d.value(), 2);
    EXPECT_EQ(s.w.clicks("Under"), 0u);
    // The same point that was row 2 now reaches the button. This shows that the earlier zero
    // counts came from the list covering the button and not from taps that missed it.
    s.w.tap({100, 130});
    EXPECT_EQ(s.w.clicks("Under"), 1u);
}

TEST(Dropdowns, ListClosesWhenTheDropdownGoesAndRefusesWhenClosed) {
    DropdownScene s;
    // clickOption reports a refusal by its reason, so a caller can tell a closed list from a bad
    // index or a disabled canvas.
    EXPECT_EQ(clickOption(s.d, 1), ClickResult::ListClosed);
    s.d.show();
    // Valid rows are 0 to 2, so 3 and -1 fall just outside on either side. A refused index leaves
    // the list open: the next call succeeds without another show().
    EXPECT_EQ(clickOption(s.d, 3), ClickResult::NoSuchOption);
    EXPECT_EQ(clickOption(s.d, -1), ClickResult::NoSuchOption);
    EXPECT_EQ(clickOption(s.d, 1), ClickResult::Clicked);
    EXPECT_EQ(s.d.value(), 1);
    EXPECT_FALSE(s.d.isExpanded());

    s.d.show();
    // Deactivating the object drops the open state, so activating it again must not bring the list
    // back.
    s.d.gameObject().setActive(false);
    s.d.gameObject().setActive(true);
    EXPECT_FALSE(s.d.isExpanded());

    // While the drop-down is not interactable, show() has no effect, even when called from code.
    s.d.interactable = false;
    s.d.show();
    EXPECT_FALSE(s.d.isExpanded());
    s.d.interactable = true;
    s.d.show();
    s.canvas.getComponent<Canvas>()->setEnabled(false);  // a hidden list takes no presses
    s.w.tap({100, 130});
    EXPECT_EQ(s.d.value(), 1);
    // Row 2 exists, so the refusal has to name the disabled canvas and not the index.
    EXPECT_EQ(clickOption(s.d, 2), ClickResult::CanvasDisabled);
}

TEST(Toggles, ClickFlipsAndNotifiesWithTheNewState) {
    UiWorld w;
    GameObject& canvas = w.canvas("HUD");
    GameObject& o = w.panel("Walk", canvas, {0, 0, 60, 60});
    GameObject& mark = w.panel("Check", o, {10, 10, 40, 40});
    Toggle& t = o.addComponent<Toggle>();
    t.graphic = mark.getComponent<Image>();
    // Set before the listener exists and without notice, yet the checkmark must follow: its fade
    // alpha reads 1 below.
    t.setIsOnWithoutNotify(true);
    std::vector<bool> heard;
    t.onValueChanged.addListener([&heard](bool on) { heard.push_back(on); });
    EXPECT_EQ(mark.getComponent<Image>()->fadeAlpha(), 1.f);

    w.tap({30, 30});  // on the checkmark: goes up to the toggle
    EXPECT_FALSE(t.isOn());
    EXPECT_EQ(mark.getComponent<Image>()->fadeAlpha(), 0.f);
    // click() flips the toggle without a pointer and must notify just as the tap did.
    EXPECT_EQ(click(t), ClickResult::Clicked);
    EXPECT_TRUE(t.isOn());
    t.setIsOn(true);  // no change, no notice
    t.setIsOnWithoutNotify(false);
    // Two notices in order: off from the tap, on from click(). Setting the same state and the
    // quiet set add nothing.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    // The toggle is off at this point, so a tap that got through would turn it on and fail the
    // check below.
    t.interactable = false;
    w.tap({30, 30});
    EXPECT_FALSE(t.isOn());
}

struct FillCase {
    float set;
    float expected;
};

class FillAmounts : public ::testing::TestWithParam<FillCase> {};

// Out-of-range amounts are clamped, not refused. NaN needs a rule of its own and must become 0: it
// compares false with every number, so std::clamp would hand it back unchanged.
TEST_P(FillAmounts, StayWithinZeroAndOne) {
    UiWorld w;
    Image& image = *w.panel("TimeBar", w.canvas("HUD"), {100, 50, 400, 20}).getComponent<Image>();
    image.setFillAmount(GetParam().set);
    EXPECT_EQ(image.fillAmount(), GetParam().expected);
    // The same through the scene field.
    const FieldDesc* f = typeOf<Image>().field("fillAmount");
    // The codec must return true even for 1.5 or NaN: a bad scene value is accepted and brought
    // into range, not reported as a failure.
    ASSERT_TRUE(f->codec->set(f->address(&image), Value(GetParam().set)));
    EXPECT_EQ(image.fillAmount(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Ui, FillAmounts,
                         ::testing::Values(FillCase{0.25f, 0.25f}, FillCase{0.f, 0.f},
                                           FillCase{1.f, 1.f}, FillCase{1.5f, 1.f},
                                           FillCase{-0.1f, 0.f},
                                           FillCase{std::numeric_limits<float>::infinity(), 1.f},
                                           FillCase{std::nanf(""), 0.f}),
                         [](const ::testing::TestParamInfo<FillCase>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the number's sign and decimal point have to be spelled
                             // out. NaN and infinity are named first, as they have no digits to
                             // trim.
                             const float set = param.param.set;
                             if (std::isnan(set)) return std::string("nan");
                             if (std::isinf(set)) return std::string("infinity");
                             // 0.25 -> "0p25", -0.1 -> "minus_0p1"
                             std::string name = std::to_string(set);
                             // std::to_string writes six decimals, so trailing zeros go:
                             // "0.250000" becomes "0.25". "1.000000" becomes "1.", since the
                             // trimming stops at the point, and the next line removes that.
                             name.erase(name.find_last_not_of('0') + 1);
                             if (name.back() == '.') name.pop_back();
                             for (char& c : name)
                                 if (c == '.') c = 'p';
                             if (name.front() == '-') name = "minus_" + name.substr(1);
                             return name;
                         });

TEST(Images, FilledRectShowsTheFilledPart) {
    UiWorld w;
    Image& image = *w.panel("Bar", w.canvas("HUD"), {100, 50, 400, 20}).getComponent<Image>();
    const Rect full = image.screenRect();
    image.setFillAmount(0.25f);
    EXPECT_EQ(image.filledRect(full), full);  // a simple image ignores its fill
    image.type = ImageType::Filled;
    // A quarter of the 400 width, kept at the left edge.
    EXPECT_EQ(image.filledRect(full), (Rect{100, 50, 100, 20}));
    image.fillMethod = FillMethod::Vertical;
    // A quarter of the 20 height is 5, kept at the bottom edge: y grows downwards, so the part
    // starts at 50 + 15 = 65.
    EXPECT_EQ(image.filledRect(full), (Rect{100, 65, 400, 5}));
}

struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // inside a parent at (100, 100, 400, 200)
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, RectTransformPlacesInItsParent) {
    const LayoutCase& c = GetParam();
    UiWorld w;
    GameObject& canvas = w.canvas("HUD");
    canvas.addComponent<RectTransform>().placeAt({5, 5, 10, 10});  // ignored on a root canvas
    GameObject& parent = w.engine.createObject("Parent", &canvas.transform());
    parent.addComponent<RectTransform>().placeAt({100, 100, 400, 200});
    // A plain object between two laid-out ones passes its parent's rectangle through unchanged, so
    // the widget lays out as if it were directly under the parent.
    GameObject& group = w.engine.createObject("Group", &parent.transform());  // no RectTransform
    GameObject& o = w.engine.createObject("Widget", &group.transform());
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    // Size is the anchors' span plus sizeDelta, and the pivot sits at the anchor point plus
    // anchoredPosition. For "bottom_right" the anchor is (500, 300), the pivot (490, 290), and a
    // 100 x 50 box ending there starts at (390, 240). For "stretched_with_margins" the size is 400
    // - 20 by 200 - 40.
    EXPECT_EQ(rt.screenRect(), c.expected);
    EXPECT_EQ(screenRectOf(group), (Rect{100, 100, 400, 200}));
    // setSize takes the wanted size, not a delta. A widget stretched over the 400-wide parent
    // reaches 50 only with a sizeDelta of 50 - 400 = -350.
    rt.setSize({50, 30});
    EXPECT_EQ(rt.size(), glm::vec2(50, 30));
}

INSTANTIATE_TEST_SUITE_P(
    Ui, Layout,
    ::testing::Values(
        LayoutCase{"centred",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {100, 50},
                   {250, 175, 100, 50}},
        LayoutCase{
            "top_left_pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {110, 120, 100, 50}},
        LayoutCase{
            "bottom_right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {390, 240, 100, 50}},
        LayoutCase{"stretched_with_margins",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-20, -40},
                   {110, 120, 380, 160}},
        LayoutCase{"stretched_wide_at_the_top",
                   {0, 0},
                   {1, 0},
                   {0.5f, 0},
                   {0, 5},
                   {0, 30},
                   {100, 105, 400, 30}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// A square corner button (100 x 100, 40 from the top and the right edge) and a stretched
// background on screens of every shape: the canvas scales both axes by one factor, so the
// square stays square and stays in its corner.
struct ScalerCase {
    const char* name;
    glm::vec2 screen;
    // With a 1920 x 1080 reference, a 2400 x 1080 screen has the ratios 1.25 across and 1 down.
    // Expand takes the smaller, 1; Shrink takes the larger, 1.25.
    ScreenMatchMode mode;
    // Weight between the two ratios, which matters for MatchWidthOrHeight: 1 takes the height's.
    // On 3840 x 1080 the ratios are 2 and 1, and 0.5 gives their geometric mean, the square root
    // of 2.
    float match;
    // Moves the layout into the safe area but leaves the scale to the whole screen: the phone case
    // keeps 1, though its safe area is only 1016 high.
    bool fitSafeArea;
    float scale;
    // In window pixels. The left edge is the area's right edge minus (40 + 100) * scale: at 1.25
    // on a 2400 wide screen, 2400 - 175 = 2225.
    Rect square;
};

TEST(CanvasScaler, OneFactorKeepsSquaresSquareAndCornersInTheirCorners) {
    const ScalerCase cases[] = {
        {"16:9 at the reference size",
         {1920, 1080},
         ScreenMatchMode::Expand,
         0,
         false,
         1,
         {1780, 40, 100, 100}},
        {"16:9 at 720p",
         {1280, 720},
         ScreenMatchMode::Expand,
         0,
         false,
         2.f / 3,
         {1280 - 140.f * 2 / 3, 40.f * 2 / 3, 100.f * 2 / 3, 100.f * 2 / 3}},
        {"20:9 expands across",
         {2400, 1080},
         ScreenMatchMode::Expand,
         0,
         false,
         1,
         {2260, 40, 100, 100}},
        {"4:3 expands down",
         {2048, 1536},
         ScreenMatchMode::Expand,
         0,
         false,
         2048.f / 1920,
         {2048 - 140 * 2048.f / 1920, 40 * 2048.f / 1920, 100 * 2048.f / 1920,
          100 * 2048.f / 1920}},
        {"20:9 shrinks to the width",
         {2400, 1080},
         ScreenMatchMode::Shrink,
         0,
         false,
         1.25f,
         {2225, 50, 125, 125}},
        {"match the height",
         {2400, 540},
         ScreenMatchMode::MatchWidthOrHeight,
         1,
         false,
         0.5f,
         {2330, 20, 50, 50}},
        {"half way, in log space",
         {3840, 1080},
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         false,
         std::sqrt(2.f),
         {3840 - 140 * std::sqrt(2.f), 40 * std::sqrt(2.f), 100 * std::sqrt(2.f),
          100 * std::sqrt(2.f)}},
        {"in the safe area of a notched phone",
         {2400, 1080},
         ScreenMatchMode::Expand,
         0,
         true,
         1,
         {2400 - 76 - 140, 32 + 40, 100, 100}},
    };
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld w;
        setUiScreenSize(w.engine, static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        GameObject& canvas = w.canvas("HUD");
        auto& scaler = *canvas.getComponent<Canvas>();
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        scaler.fitSafeArea = c.fitSafeArea;
        // The empty rectangle is a placeholder; the anchors and sizeDelta set next stretch the
        // background over the canvas's whole area.
        GameObject& background = w.panel("Background", canvas, {});
        auto& bg = *background.getComponent<RectTransform>();
        bg.anchorMin = {0, 0};
        bg.anchorMax = {1, 1};
        bg.sizeDelta = {0, 0};
        GameObject& square = w.panel("Pause", canvas, {});
        auto& rt = *square.getComponent<RectTransform>();
        // Anchor and pivot share the top-right corner (y 0 is the top), so the offset of (-40, 40)
        // is the gap from that corner to the square's own, whatever its size.
        rt.anchorMin = rt.anchorMax = {1, 0};
        rt.pivot = {1, 0};
        rt.anchoredPosition = {-40, 40};
        rt.sizeDelta = {100, 100};

        EXPECT_NEAR(canvasScaleOf(square), c.scale, 1e-4f);
        const Rect got = screenRectOf(square);
        EXPECT_NEAR(got.x, c.square.x, 0.01f);
        EXPECT_NEAR(got.y, c.square.y, 0.01f);
        EXPECT_NEAR(got.width, c.square.width, 0.01f);
        // Compared with the measured width and not with the table, so this line checks squareness
        // itself.
        EXPECT_NEAR(got.height, got.width, 0.01f);
        // Sizes read and set in canvas units whatever the screen.
        EXPECT_NEAR(rt.size().x, 100, 0.01f);
        // From here on the square is 80 units wide, so the checks below ask for its rectangle
        // again instead of using the table's.
        rt.setSize({80, 80});
        EXPECT_NEAR(screenRectOf(square).width, 80 * c.scale, 0.01f);
        const Rect area =
            c.fitSafeArea ? uiScreenOf(w.engine).safeArea : Rect{0, 0, c.screen.x, c.screen.y};
        EXPECT_EQ(screenRectOf(background), area);

        // What is drawn is what the pointer hits: a tap in window pixels at the square's
        // centre presses it, and the snapshot gives the same rectangle to draw.
        auto& button = square.addComponent<Button>();
        w.step();
        UiSnapshot snapshot;
        snapshot.take(w.engine);
        // The background and the square, in creation order, so index 1 is the square.
        ASSERT_EQ(snapshot.graphics().size(), 2u);
        EXPECT_EQ(snapshot.graphics()[1].rect, screenRectOf(square));
        EXPECT_NEAR(snapshot.graphics()[1].scale, c.scale, 1e-4f);
        // The background lies under the same point, but the square is drawn over it and carries
        // the button, so the button must be the one found.
        EXPECT_EQ(snapshot.widgetAt(screenRectOf(square).center()), &button);
    }
}

TEST(CanvasScaler, APhonesSafeAreaKeepsClearOfCornersAndNotches) {
    struct Case {
        glm::vec2 screen;
        Rect safe;
    };
    // Margins match on opposite sides, so the area stays centred. On 2400 x 1080 the sides lose 76
    // each, leaving 2400 - 152 = 2248, and top and bottom lose 32 each, leaving 1016.
    const Case cases[] = {
        {{1920, 1080}, {32, 32, 1856, 1016}},  // 16:9: rounded corners only
        {{1280, 720}, {22, 22, 1236, 676}},
        {{2400, 1080}, {76, 32, 2248, 1016}},  // 20:9: a notch at a short side
        {{1600, 720}, {50, 22, 1500, 676}},
        {{1024, 768}, {23, 23, 978, 722}},  // 4:3 tablet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        EXPECT_EQ(UiScreen::phone(c.screen.x, c.screen.y).safeArea, c.safe);
    }
    // Until the client gives a size, the engine's screen is a 1920 x 1080 phone.
    UiWorld w;
    EXPECT_EQ(uiScreenOf(w.engine).safeArea, (Rect{32, 32, 1856, 1016}));
}

// The minimap's camera draws over its widget, wherever the layout puts the widget.
TEST(CanvasScaler, AnInsetCameraDrawsOverItsWidgetOnEveryScreen) {
    for (const glm::ivec2 screen : {glm::ivec2{1920, 1080}, {2400, 1080}, {1024, 768}}) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        UiWorld w;
        setUiScreenSize(w.engine, screen.x, screen.y);
        GameObject& canvas = w.canvas("HUD");
        canvas.getComponent<Canvas>()->fitSafeArea = true;
        GameObject& map = w.panel("Minimap", canvas, {});
        auto& rt = *map.getComponent<RectTransform>();
        // Pinned to the top-right corner of the safe area. On 2400 x 1080 that corner is at (2324,
        // 32), so the widget's left edge is 2324 - 40 - 280 = 2004 and its top 152.
        rt.anchorMin = rt.anchorMax = rt.pivot = {1, 0};
        rt.anchoredPosition = {-40, 120};
        rt.sizeDelta = {280, 280};
        auto& camera = w.engine.createObject("Minimap Camera").addComponent<Camera>();
        map.addComponent<CameraViewport>().camera = camera;
        // CameraViewport needs a frame to pass the widget's rectangle on to the camera; nothing
        // else here writes viewportRect.
        w.step();
        const Rect r = screenRectOf(map);
        const glm::vec2 s(screen);
        // viewportRect holds fractions of the screen as x, y, width and height, so each is
        // multiplied by its own axis. A 280-pixel square on 2400 x 1080 has unequal fractions,
        // about 0.117 and 0.259.
        EXPECT_NEAR(camera.viewportRect.x * s.x, r.x, 0.01f);
        EXPECT_NEAR(camera.viewportRect.y * s.y, r.y, 0.01f);
        EXPECT_NEAR(camera.viewportRect.z * s.x, r.width, 0.01f);
        EXPECT_NEAR(camera.viewportRect.w * s.y, r.width, 0.01f);  // square on the screen
    }
}

}  // namespace
