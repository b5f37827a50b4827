// Every canvas of every shipped scene, laid out on phones and tablets of each shape (16:9, 20:9,
// 4:3 at 720p, 1080p and 1440p): no two controls that can show together overlap (the checker's
// rule), every widget stays in the screen's safe area (a full-screen backdrop aside), and every
// text fits its box at its size, measured with the game's font as the client draws it. A
// failure names the scene, the widgets and the screen.
#include <gtest/gtest.h>

#include <imgui.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/ui/text_layout.h"
#include "client/ui/ui_context.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/control_overlap.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_types.h"
#include "support/content_runtime.h"

namespace {

using engine::GameObject;
using engine::Rect;

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Screen {
    const char* name;
    int width, height;
};
const Screen kScreens[] = {
    {"16:9 720p", 1280, 720}, {"16:9 1080p", 1920, 1080}, {"16:9 1440p", 2560, 1440},
    {"20:9 720p", 1600, 720}, {"20:9 1080p", 2400, 1080}, {"20:9 1440p", 3200, 1440},
    {"4:3 768p", 1024, 768},  {"4:3 1536p", 2048, 1536},
};

// The checker's overlap warnings, gathered.
class Collect final : public engine::RuleReport {
public:
    explicit Collect(const std::vector<GameObject*>& roots) : roots_(roots) {}
    void problem(std::string_view, std::string message) override { lines.push_back(message); }
    void warning(std::string_view, std::string message) override { lines.push_back(message); }
    const std::vector<GameObject*>* sceneRoots() const override { return &roots_; }
    std::vector<std::string> lines;

private:
    const std::vector<GameObject*>& roots_;
};

std::string path(const GameObject& o) {
    const engine::Transform* parent = o.transform().parent();
    return parent ? path(parent->gameObject()) + "/" + o.name() : o.name();
}
std::string show(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}
bool inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
}

class UiFitsEveryScreen : public testing::Test {
protected:
    void SetUp() override {
        font = atlas.AddFontFromFileTTF(kFont, client::UiContext::kUiFontPixels);
        ASSERT_NE(font, nullptr);
        ASSERT_TRUE(atlas.Build());
    }

    // What is wrong with the widgets of one scene on one screen.
    std::vector<std::string> faults(engine::Engine& e, const Screen& screen) {
        std::vector<std::string> out;
        engine::setUiScreenSize(e, screen.width, screen.height);
        const engine::UiScreen ui = engine::uiScreenOf(e);
        std::vector<GameObject*> roots = e.sceneRoots();
        Collect overlaps(roots);
        for (GameObject* root : roots)
            for (const engine::Canvas* canvas : root->getComponentsInChildren<engine::Canvas>(true))
                engine::checkControlOverlaps(*canvas, overlaps);
        for (const std::string& line : overlaps.lines) out.push_back("overlap: " + line);

        for (GameObject* root : roots)
            for (const engine::Graphic* g : root->getComponentsInChildren<engine::Graphic>(true)) {
                const GameObject& o = g->gameObject();
                if (!o.getComponentInParent<engine::Canvas>()) continue;
                const Rect r = engine::screenRectOf(o);
                // A backdrop or a dimmer covers the screen on purpose.
                const bool backdrop = inside(ui.safeArea, r);
                if (!backdrop && !inside(r, ui.safeArea))
                    out.push_back("outside the safe area " + show(ui.safeArea) + ": " + path(o) +
                                  " " + show(r));
                const auto* text = dynamic_cast<const engine::Text*>(g);
                if (!text || text->text.empty()) continue;
                const float size = static_cast<float>(text->fontSize) * engine::canvasScaleOf(o);
                client::ui::layoutText(*font, size, text->text, r, text->alignment, r.width,
                                       layout);
                if (layout.size.x > r.width + 0.5f || layout.size.y > r.height + 0.5f) {
                    std::ostringstream s;
                    s << "text does not fit: " << path(o) << " '" << text->text << "' at " << size
                      << " px needs " << layout.size.x << " x " << layout.size.y << " in "
                      << show(r);
                    out.push_back(s.str());
                }
            }
        return out;
    }

    ImFontAtlas atlas;
    ImFont* font = nullptr;
    client::ui::TextLayout layout;
};

TEST_F(UiFitsEveryScreen, EveryCanvasOfEverySceneFitsPhonesAndTablets) {
    clienttest::ContentRuntime made = clienttest::contentRuntime();
    const auto scenes = made.index->all(engine::content::ContentIndex::Kind::Scene);
    ASSERT_FALSE(scenes.empty());
    for (const auto* scene : scenes) {
        engine::Engine& e = *made.rt.engine;
        e.scenes().loadScene(scene->name);
        e.runFrame(1.0 / 60.0);
        e.runFrame(1.0 / 60.0);
        for (const Screen& screen : kScreens)
            for (const std::string& fault : faults(e, screen))
                ADD_FAILURE() << scene->name << " at " << screen.name << " (" << screen.width
                              << " x " << screen.height << "): " << fault;
    }
}

}  // namespace
