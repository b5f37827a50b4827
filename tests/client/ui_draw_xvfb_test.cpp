// The UI drawn in a real window (OpenGL ES under Xvfb): retained widgets of a canvas and the
// GUI pass's commands, read back from the framebuffer where the layout puts them. The window
// is 800 x 600, not 16:9, so every reference rectangle is stretched differently across and
// down, as the pointer pass maps it.
//
// Each test's last frame is saved to screenshots/ui/<test>.png in the build folder, to look at.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/gl/gl.h"
#include "client/gl/screenshot.h"
#include "client/ui/ui_context.h"
#include "client/ui/ui_renderer.h"
#include "client/window/window.h"
#include "platform/content/content_index.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_snapshot.h"
#include "platform/ui/ui_types.h"
#include "scratch_folder.h"
#include "test_world.h"

namespace {

namespace fs = std::filesystem;
using engine::Rect;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const glm::vec4 kBackground{0.1f, 0.1f, 0.3f, 1.f};

bool near(glm::ivec3 got, glm::ivec3 expected) {
    const glm::ivec3 d = glm::abs(got - expected);
    return d.x <= 6 && d.y <= 6 && d.z <= 6;
}

// A 2 x 2 picture: red on top, blue below, so an upside-down texture shows.
std::string splitPng() {
    const unsigned char pixels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::string png;
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
        },
        &png, 2, 2, 4, pixels, 8);
    return png;
}

// The GUI pass's part: a plain rectangle (what the screen fader draws) and a texture.
class GuiDrawing : public engine::Behaviour {
public:
    void onGUI(engine::Gui& gui) override {
        gui.drawRect({700, 520, 60, 60}, {1, 0, 1, 1});
        gui.texture({700, 40, 60, 60}, "ui/split");
    }
};

struct Frame {
    std::vector<unsigned char> rgba;  // top row first

    glm::ivec3 at(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // Pixels of the rectangle that are not the background.
    int marked(int x0, int y0, int x1, int y1, glm::ivec3 background) const {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const glm::ivec3 d = glm::abs(at(x, y) - background);
                if (d.x + d.y + d.z > 30) ++count;
            }
        return count;
    }
};

glm::ivec3 bytes(glm::vec3 c) {
    return glm::ivec3(glm::round(glm::clamp(c, 0.f, 1.f) * 255.f));
}
// `colour` blended over the background, as the renderer's blending does.
glm::ivec3 over(glm::vec4 colour) {
    return bytes(glm::vec3(colour) * colour.a + glm::vec3(kBackground) * (1.f - colour.a));
}

class UiDrawTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        window = client::Window::open({"ui test", kWidth, kHeight, false}, &why);
        ASSERT_TRUE(window) << why;
        ASSERT_EQ(window->drawableSize(), glm::ivec2(kWidth, kHeight));
        context = client::UiContext::create(kFont, &why);
        ASSERT_TRUE(context) << why;

        scratch.write("assets/ui/split.png", splitPng());
        auto index = std::make_shared<const engine::content::ContentIndex>(
            engine::content::ContentIndex::scan(scratch.path()));
        renderer = std::make_unique<client::UiRenderer>(
            *context, index, [this](const std::string& line) { reports.push_back(line); });
        engine::setUiScreenSize(w.engine(), kWidth, kHeight);
    }
    void TearDown() override {
        renderer.reset();  // its textures go while the GL context is still there
        context.reset();
        window.reset();
    }

    // An object at `rect` (canvas units) under `parent`, with an image of `colour`.
    engine::Image& image(const std::string& name, engine::GameObject& parent, Rect rect,
                         glm::vec4 colour) {
        engine::GameObject& o = w.make(name, &parent);
        o.addComponent<engine::RectTransform>().placeAt(rect);
        auto& img = o.addComponent<engine::Image>();
        img.color = colour;
        return img;
    }

    // One frame, as the client's loop draws it. Dear ImGui's display is the drawable unless
    // given in points (a high-density screen: fewer points than pixels).
    Frame draw(glm::vec2 displaySize = {kWidth, kHeight}) {
        w.step();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(displaySize.x, displaySize.y);
        io.DisplayFramebufferScale = ImVec2(kWidth / displaySize.x, kHeight / displaySize.y);
        io.DeltaTime = 1.f / 60.f;
        ImGui::NewFrame();
        renderer->build(w.engine(), {kWidth, kHeight});
        ImGui::Render();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(kBackground.r, kBackground.g, kBackground.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->render(ImGui::GetDrawData(), {kWidth, kHeight});
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        Frame frame;
        frame.rgba = client::gl::readFramebufferRgba({kWidth, kHeight});
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string why;
        client::gl::writeFramebufferPng(
            fs::path(OUTRIDER_SCREENSHOT_DIR) / "ui" / (std::string(test->name()) + ".png"),
            {kWidth, kHeight}, &why);
        window->swap();
        return frame;
    }

    testworld::TestWorld w;
    testworld::ScratchFolder scratch;
    std::unique_ptr<client::Window> window;
    std::unique_ptr<client::UiContext> context;
    std::unique_ptr<client::UiRenderer> renderer;
    std::vector<std::string> reports;
};

// The canvas is made for this window, so its units are its pixels.
TEST_F(UiDrawTest, WidgetsAndGuiCommandsLandWhereTheLayoutPutsThem) {
    engine::GameObject& canvas = w.make("Canvas");
    canvas.addComponent<engine::Canvas>().referenceResolution = {kWidth, kHeight};
    image("Panel", canvas, {0, 0, 400, 300}, {0, 1, 0, 1});
    image("Sprite", canvas, {480, 40, 160, 120}, {1, 1, 1, 1}).sprite = "ui/split";
    image("Missing", canvas, {480, 200, 160, 120}, {1, 1, 0, 1}).sprite = "ui/lost";
    auto& radial = image("Radial", canvas, {40, 360, 160, 200}, {1, 1, 1, 1});
    radial.type = engine::ImageType::Filled;
    radial.fillMethod = engine::FillMethod::Radial360;
    radial.setFillAmount(0.25f);
    auto& disabledLook = image("Disabled", canvas, {240, 360, 80, 60}, {1, 1, 1, 1});
    disabledLook.gameObject().addComponent<engine::Button>().interactable = false;
    auto& heldLook = image("Held", canvas, {320, 360, 40, 60}, {1, 1, 1, 1});
    heldLook.gameObject().addComponent<engine::Button>();

    auto& listLook = image("List", canvas, {240, 440, 80, 40}, {0.9f, 0.9f, 0.9f, 1});
    auto& list = listLook.gameObject().addComponent<engine::Dropdown>();
    list.targetGraphic = engine::Ref<engine::Image>(listLook);
    list.setOptions({"One", "Two"});
    // Later in the canvas than the drop-down, yet under its open list.
    image("Cover", canvas, {240, 520, 40, 40}, {1, 0, 0, 1});

    engine::GameObject& label = w.make("Label", &canvas);
    label.addComponent<engine::RectTransform>().placeAt({620, 360, 160, 120});
    auto& text = label.addComponent<engine::Text>();
    text.text = "Hello";
    text.fontSize = 40;
    text.color = {1, 1, 1, 1};
    text.alignment = engine::TextAnchor::MiddleCenter;

    w.make("Gui").addComponent<GuiDrawing>();
    w.step();
    w.ui().pointerDown(w.engine(), {340, 390});  // held down on "Held"
    list.show();                                 // after the press: an open list takes every press

    const Frame frame = draw();
    const glm::ivec3 background = bytes(glm::vec3(kBackground));
    const glm::ivec3 red{255, 0, 0}, blue{0, 0, 255}, white{255, 255, 255};
    const glm::ivec3 row = bytes(glm::vec3(0.9f));
    const glm::ivec3 selectedRow = bytes(glm::vec3(0.9f * 0.85f));
    struct Probe {
        const char* what;
        int x, y;
        glm::ivec3 expected;
    };
    const Probe probes[] = {
        {"panel", 200, 150, {0, 255, 0}},
        {"panel's last pixel", 399, 299, {0, 255, 0}},
        {"right of the panel", 401, 150, background},
        {"below the panel", 200, 301, background},
        {"sprite's top half", 560, 60, red},
        {"sprite's bottom half", 560, 140, blue},
        {"missing sprite: its plain colour", 560, 260, {255, 255, 0}},
        {"radial quarter: top right", 170, 400, white},
        {"radial quarter: top left", 70, 400, background},
        {"radial quarter: bottom right", 170, 520, background},
        {"not interactable: dimmed", 280, 390, over({0.78f, 0.78f, 0.78f, 0.5f})},
        {"held down: darker", 340, 390, bytes(glm::vec3(0.78f))},
        {"drop-down itself", 315, 460, row},
        {"open list's selected row", 315, 500, selectedRow},
        {"open list's row over a later image", 275, 530, row},
        {"left of the list", 230, 530, background},
        {"GUI rectangle", 730, 550, {255, 0, 255}},
        {"GUI texture's top half", 730, 50, red},
        {"GUI texture's bottom half", 730, 90, blue},
        {"nothing drawn", 450, 580, background},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        const glm::ivec3 got = frame.at(p.x, p.y);
        EXPECT_TRUE(near(got, p.expected)) << got.x << " " << got.y << " " << got.z;
    }

    // The text: 40 pixels tall in the middle of its 120-pixel box (620, 360)-(780, 480).
    EXPECT_GT(frame.marked(620, 400, 780, 440, background), 200);
    EXPECT_EQ(frame.marked(620, 360, 780, 395, background), 0);
    EXPECT_EQ(frame.marked(620, 450, 780, 480, background), 0);
    // The row's text, dark grey, at the left of the row and centred down it.
    EXPECT_GT(frame.marked(240, 530, 280, 550, row), 5);
    EXPECT_EQ(frame.marked(240, 520, 320, 528, row), 0);
    EXPECT_EQ(frame.marked(290, 520, 320, 560, row), 0);

    // The missing picture is reported once, however many frames draw it.
    draw();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "texture 'ui/lost' draws as a plain colour: there is no asset 'ui/lost'");
}

// Many shapes in one frame: past 64K vertices a draw list goes on from a vertex offset (the
// indices are 16-bit), and what comes after must still land in its place.
class ManyRects : public engine::Behaviour {
public:
    void onGUI(engine::Gui& gui) override {
        for (int i = 0; i < 17000; ++i) gui.drawRect({10, 10, 1, 1}, {0, 1, 1, 1});
        gui.drawRect({100, 560, 40, 30}, {1, 0.5f, 0, 1});
    }
};

TEST_F(UiDrawTest, ShapesPastSixtyFourThousandVerticesStayInPlace) {
    w.make("Gui").addComponent<ManyRects>();
    const Frame frame = draw();
    ASSERT_GT(ImGui::GetDrawData()->TotalVtxCount, 65536);
    EXPECT_TRUE(near(frame.at(10, 10), {0, 255, 255}));
    EXPECT_TRUE(near(frame.at(120, 575), bytes(glm::vec3(1, 0.5f, 0))));
    EXPECT_EQ(frame.marked(0, 20, kWidth, 560, bytes(glm::vec3(kBackground))), 0);
}

// With Dear ImGui's display in points, half the drawable's pixels each way, the UI still
// covers the pixels it covers on an ordinary screen.
TEST_F(UiDrawTest, ADisplayInPointsDrawsOnTheSamePixels) {
    engine::GameObject& canvas = w.make("Canvas");
    canvas.addComponent<engine::Canvas>().referenceResolution = {kWidth, kHeight};
    image("Panel", canvas, {0, 0, 400, 300}, {0, 1, 0, 1});
    w.make("Gui").addComponent<GuiDrawing>();
    const Frame frame = draw({kWidth / 2, kHeight / 2});
    const glm::ivec3 background = bytes(glm::vec3(kBackground));
    EXPECT_TRUE(near(frame.at(399, 299), {0, 255, 0}));
    EXPECT_TRUE(near(frame.at(401, 150), background));
    EXPECT_TRUE(near(frame.at(200, 301), background));
    EXPECT_TRUE(near(frame.at(701, 578), {255, 0, 255}));  // the GUI rectangle, in pixels
    EXPECT_TRUE(near(frame.at(699, 550), background));
    EXPECT_TRUE(near(frame.at(761, 550), background));
}

// A canvas made for 1920 x 1080 on this 4:3 window scales by one factor (800 / 1920): a square
// in the top-right corner is drawn square, in the corner, where the pointer pass hits it.
TEST_F(UiDrawTest, ACanvasForAnotherShapeDrawsSquaresSquareInTheirCorner) {
    engine::GameObject& canvas = w.make("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& square = image("Square", canvas, {}, {1, 0, 0, 1});
    auto& rt = *square.gameObject().getComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 0};
    rt.anchoredPosition = {-48, 48};  // 20 pixels from the top and the right edge
    rt.sizeDelta = {240, 240};        // 100 pixels square
    auto& button = square.gameObject().addComponent<engine::Button>();
    const Frame frame = draw();
    const glm::ivec3 background = bytes(glm::vec3(kBackground));
    EXPECT_TRUE(near(frame.at(681, 21), {255, 0, 0}));
    EXPECT_TRUE(near(frame.at(778, 118), {255, 0, 0}));
    EXPECT_TRUE(near(frame.at(678, 70), background));
    EXPECT_TRUE(near(frame.at(782, 70), background));
    EXPECT_TRUE(near(frame.at(730, 122), background));  // stretched per axis it would reach 153
    engine::UiSnapshot snapshot;
    snapshot.take(w.engine());
    EXPECT_EQ(snapshot.widgetAt({730, 70}), &button);
    EXPECT_EQ(snapshot.widgetAt({730, 125}), nullptr);
}

// A title: white text far above the UI font's raster size.
class BigTitle : public engine::Behaviour {
public:
    void onGUI(engine::Gui& gui) override {
        engine::GuiStyle style;
        style.fontSize = 180;
        style.alignment = engine::TextAnchor::MiddleCenter;
        gui.label({0, 150, kWidth, 300}, "OUTRIDER", style);
    }
};

// Text drawn at several times the size its glyphs were rasterised at is a blur: wide grey
// edges around every stroke (drawn from the UI font, this title has 1.5 edge pixels for each
// white one). A title keeps its edges narrow: from the title font, under half as many.
TEST_F(UiDrawTest, LargeTextKeepsSharpEdges) {
    w.make("Title").addComponent<BigTitle>();
    const Frame frame = draw();
    const glm::ivec3 background = bytes(glm::vec3(kBackground));
    int solid = 0, between = 0;
    for (int y = 150; y < 450; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const glm::ivec3 c = frame.at(x, y);
            if (near(c, {255, 255, 255}))
                ++solid;
            else if (!near(c, background))
                ++between;
        }
    ASSERT_GT(solid, 5000) << "the title is drawn";
    EXPECT_LT(static_cast<double>(between) / solid, 0.8)
        << between << " edge pixels, " << solid << " solid";
}

// A label and a fade, as a prompt and the screen fader draw them.
class PromptAndFade : public engine::Behaviour {
public:
    void onGUI(engine::Gui& gui) override {
        gui.drawRect({100, 100, 200, 100}, {1, 0, 1, 1});
        gui.drawCover({0, 0, 100, 600}, {0, 0, 0, 1});
    }
};

// The GUI pass draws over the HUD's canvases but under a popup's (overGui): a prompt does not
// show through the pause panel; the fader's cover lies over the popup too.
TEST_F(UiDrawTest, PopupsLieOverTheGuiAndTheFaderOverThem) {
    engine::GameObject& hud = w.make("HUD");
    hud.addComponent<engine::Canvas>().referenceResolution = {kWidth, kHeight};
    image("Panel", hud, {0, 0, 800, 600}, {0, 1, 0, 1});
    engine::GameObject& popup = w.make("Popup");
    auto& popupCanvas = popup.addComponent<engine::Canvas>();
    popupCanvas.referenceResolution = {kWidth, kHeight};
    popupCanvas.sortingOrder = 10;
    popupCanvas.overGui = true;
    image("Pause", popup, {0, 150, 800, 300}, {0, 0, 1, 1});
    w.make("Prompt").addComponent<PromptAndFade>();
    const Frame frame = draw();
    EXPECT_TRUE(near(frame.at(200, 120), {255, 0, 255})) << "the prompt over the HUD";
    EXPECT_TRUE(near(frame.at(200, 180), {0, 0, 255})) << "the popup over the prompt";
    EXPECT_TRUE(near(frame.at(50, 180), {0, 0, 0})) << "the fade over the popup";
    EXPECT_TRUE(near(frame.at(400, 500), {0, 255, 0}));
}

}  // namespace
