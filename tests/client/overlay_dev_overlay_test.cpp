#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "client/overlay/dev_overlay.h"
#include "platform/core/engine.h"
#include "platform/runtime/runtime.h"
#include "platform/store/store.h"

namespace {

// Dear ImGui with a font and a screen, but no renderer: what the overlay builds is checked
// as draw data, never drawn.
class BareImGui {
public:
    BareImGui() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280, 720);
        io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~BareImGui() { ImGui::DestroyContext(); }
    // One frame around `build`; the number of draw lists it made.
    template <class F>
    int frame(F&& build) {
        ImGui::GetIO().DeltaTime = 1.f / 60.f;
        ImGui::NewFrame();
        build();
        ImGui::Render();
        return ImGui::GetDrawData()->CmdListsCount;
    }
};

engine::Runtime headlessRuntime() {
    engine::RuntimeOptions o;
    o.store = engine::RuntimeOptions::StoreKind::Memory;
    return engine::makeRuntime(o);
}

TEST(OverlayDevOverlay, DrawsEveryWindowWithTheWholeTreeOpen) {
    engine::Runtime rt = headlessRuntime();
    engine::Engine& e = *rt.engine;
    engine::GameObject& root = e.createObject("Root");
    e.createObject("Child", &root.transform()).setActive(false);
    e.keepAcrossLoads(e.createObject("Kept"));
    e.log().info("hello");
    e.log().error("something broke");
    rt.store->setInt("Score", 3);
    e.runFrame(1.0 / 60);

    client::DevOverlay overlay;
    for (int i = 0; i < 300; ++i) overlay.record({1.f + float(i % 7), 2.f});
    overlay.setOpenAll(true);
    BareImGui imgui;
    EXPECT_EQ(imgui.frame([&] { overlay.draw(rt); }), 0) << "hidden: nothing drawn";
    overlay.toggle();
    ASSERT_TRUE(overlay.visible());
    for (int i = 0; i < 3; ++i) {  // tables and trees settle their layout over a frame or two
        const int lists = imgui.frame([&] { overlay.draw(rt); });
        EXPECT_GE(lists, 4) << "Scene, Log, Store and Frames";
    }
}

// The Frames window plots both series across its width: what is drawn in the plot lines'
// colour spans most of the window, for each of the two plots.
TEST(OverlayDevOverlay, FramesWindowPlotsTheFrameTimesAcrossItsWidth) {
    engine::Runtime rt = headlessRuntime();
    client::DevOverlay overlay;
    for (int i = 0; i < 240; ++i) overlay.record({1.f + float(i % 7), 2.f + float(i % 3)});
    overlay.toggle();
    BareImGui imgui;
    const ImDrawList* frames = nullptr;
    for (int i = 0; i < 3; ++i) {
        imgui.frame([&] { overlay.draw(rt); });
        frames = nullptr;
        const ImDrawData* data = ImGui::GetDrawData();
        for (int l = 0; l < data->CmdListsCount; ++l)
            if (std::string_view(data->CmdLists[l]->_OwnerName) == "Frames")
                frames = data->CmdLists[l];
    }
    ASSERT_NE(frames, nullptr) << "the Frames window is drawn";
    const ImU32 line = ImGui::GetColorU32(ImGuiCol_PlotLines);
    // The two plots lie one under the other: their lines part at the widest gap in height.
    std::vector<ImVec2> points;
    for (const ImDrawVert& v : frames->VtxBuffer)
        if (v.col == line) points.push_back(v.pos);
    ASSERT_GT(points.size(), 200u) << "lines through the frames";
    std::sort(points.begin(), points.end(), [](ImVec2 a, ImVec2 b) { return a.y < b.y; });
    std::size_t split = 1;
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i].y - points[i - 1].y > points[split].y - points[split - 1].y) split = i;
    float left[2] = {1e9f, 1e9f}, right[2] = {-1e9f, -1e9f};
    std::size_t vertices[2] = {0, 0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int plot = i < split ? 0 : 1;
        left[plot] = std::min(left[plot], points[i].x);
        right[plot] = std::max(right[plot], points[i].x);
        ++vertices[plot];
    }
    const float width = ImGui::FindWindowByName("Frames")->Size.x;
    for (int plot = 0; plot < 2; ++plot) {
        EXPECT_GT(vertices[plot], 100u) << "plot " << plot << ": a line through the frames";
        EXPECT_GT(right[plot] - left[plot], width * 0.8f) << "plot " << plot;
    }
}

}  // namespace
