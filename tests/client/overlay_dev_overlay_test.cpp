#include <gtest/gtest.h>
#include <imgui.h>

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

}  // namespace
