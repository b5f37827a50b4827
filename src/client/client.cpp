#include "client/client.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <chrono>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "client/audio/mixer_audio_backend.h"
#include "client/gl/gl.h"
#include "client/gl/screenshot.h"
#include "client/input/sdl_input.h"
#include "client/overlay/dev_overlay.h"
#include "client/ui/ui_context.h"
#include "client/ui/ui_renderer.h"
#include "client/window/window.h"
#include "client/world/world_renderer.h"
#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/core/service.h"
#include "platform/input/input.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui_types.h"

#ifndef OUTRIDER_DEFAULT_FONT
#define OUTRIDER_DEFAULT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace client {
namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Dear ImGui's SDL2 platform backend, for as long as the window and the context live.
class ImGuiSdlBackend {
public:
    explicit ImGuiSdlBackend(const Window& window) {
        ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.glContext());
    }
    ~ImGuiSdlBackend() { ImGui_ImplSDL2_Shutdown(); }
    ImGuiSdlBackend(const ImGuiSdlBackend&) = delete;
    ImGuiSdlBackend& operator=(const ImGuiSdlBackend&) = delete;
};

bool isMouseEvent(const SDL_Event& e) {
    return e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
           e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL;
}

bool isKeyboardEvent(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
}

}  // namespace

// Declared in the order they are made; they go in the reverse order, the window last.
struct Client::Parts {
    engine::Runtime* runtime = nullptr;
    ClientOptions options;
    std::unique_ptr<Window> window;
    std::unique_ptr<UiContext> uiContext;
    std::unique_ptr<ImGuiSdlBackend> imguiBackend;
    std::unique_ptr<WorldRenderer> world;
    std::unique_ptr<UiRenderer> ui;
    std::unique_ptr<SdlInput> input;
    DevOverlay overlay;
    std::vector<std::string> screenshots;  // to save with the next frame drawn
    glm::ivec2 uiSize{0, 0};               // the size the engine's UI was last given
    Clock::time_point frameStart = Clock::now();
    FrameTiming last;

    // Everything the window shows, into the back buffer, then on screen.
    void drawFrame() {
        const Clock::time_point start = Clock::now();
        last.simulationMs = std::chrono::duration<double, std::milli>(start - frameStart).count();
        const glm::ivec2 size = window->drawableSize();
        const bool shown = !options.drawOnlyScreenshots || !screenshots.empty();
        glViewport(0, 0, size.x, size.y);
        if (shown)
            world->draw(*runtime->engine, size);
        else
            world->keepUp(*runtime->engine, size);
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ui->build(*runtime->engine, size);
        if (overlay.visible()) overlay.draw(*runtime);
        ImGui::Render();
        if (!shown) return;
        ui->render(ImGui::GetDrawData(), size);
        saveScreenshots(size);
        // The swap is drawing too: a driver may do the frame's work only when it is shown.
        window->swap();
        last.drawMs = millisecondsSince(start);
        overlay.record({static_cast<float>(last.simulationMs), static_cast<float>(last.drawMs)});
    }

    void saveScreenshots(glm::ivec2 size) {
        for (const std::string& name : screenshots) {
            std::string why = "no screenshot folder was given";
            if (options.screenshotDir.empty() ||
                !gl::writeFramebufferPng(options.screenshotDir / (name + ".png"), size, &why)) {
                std::ostream& out = options.faults ? *options.faults : std::cerr;
                out << "screenshot '" << name << "' not saved: " << why << '\n';
            }
        }
        screenshots.clear();
    }
};

// Draws the frame at the engine's drawing point: after the GUI pass, before the frame's end.
// The link goes dead when the client goes, whichever of the two outlives the other.
struct DrawLink {
    Client::Parts* parts = nullptr;
};

class DrawService final : public engine::Service {
public:
    explicit DrawService(std::shared_ptr<DrawLink> link) : link_(std::move(link)) {}
    void afterLateUpdate(engine::Engine&) override {
        if (link_->parts) link_->parts->drawFrame();
    }

private:
    std::shared_ptr<DrawLink> link_;
};

void useAudioDevice(engine::RuntimeOptions& options,
                    std::shared_ptr<const engine::content::ContentIndex> index) {
    options.audioBackend = [index]() -> std::unique_ptr<engine::AudioBackend> {
        std::string why;
        std::unique_ptr<MixerAudioBackend> device = MixerAudioBackend::open(index, &why);
        // Not in the game's log: a run with sound and one without write the same log.
        if (!device) std::cerr << "no sound: " << why << '\n';
        return device;
    };
}

std::unique_ptr<Client> Client::open(engine::Runtime& runtime,
                                     std::shared_ptr<const engine::content::ContentIndex> index,
                                     const ClientOptions& options, std::string* why) {
    auto parts = std::make_unique<Parts>();
    parts->runtime = &runtime;
    parts->options = options;
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.vsync = options.vsync;
    parts->window = Window::open(windowOptions, why);
    if (!parts->window) return nullptr;
    const std::filesystem::path font =
        options.fontFile.empty() ? std::filesystem::path(OUTRIDER_DEFAULT_FONT) : options.fontFile;
    parts->uiContext = UiContext::create(font, why);
    if (!parts->uiContext) return nullptr;
    parts->imguiBackend = std::make_unique<ImGuiSdlBackend>(*parts->window);
    parts->world = WorldRenderer::create(why);
    if (!parts->world) return nullptr;
    // Content the client cannot draw (a broken picture) is reported beside the game's log, not
    // in it: a windowed run and a headless one write the same log.
    std::ostream* faults = options.faults ? options.faults : &std::cerr;
    parts->world->useContent(index, [faults](const std::string& line) { *faults << line << '\n'; });
    parts->ui = std::make_unique<UiRenderer>(
        *parts->uiContext, std::move(index),
        [faults](const std::string& line) { *faults << line << '\n'; });
    parts->input = std::make_unique<SdlInput>(*runtime.input);  // touch as mouse, as on a phone
    parts->uiSize = parts->window->drawableSize();
    engine::setUiScreenSize(*runtime.engine, parts->uiSize.x, parts->uiSize.y);
    auto link = std::make_shared<DrawLink>();
    runtime.engine->addService<DrawService>(link);
    auto made = std::unique_ptr<Client>(new Client(std::move(parts)));
    link->parts = made->parts_.get();
    made->link_ = std::move(link);
    return made;
}

Client::Client(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

Client::~Client() {
    if (link_) link_->parts = nullptr;
}

bool Client::pumpEvents() {
    Parts& p = *parts_;
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) open = false;
        ImGui_ImplSDL2_ProcessEvent(&event);
        // With the overlay open, what Dear ImGui takes is not the game's; but a key, button or
        // finger let go always reaches the game, so nothing held stays held behind it.
        const bool release = event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONUP ||
                             event.type == SDL_FINGERUP;
        if (p.overlay.visible() && !release) {
            const ImGuiIO& io = ImGui::GetIO();
            if (isMouseEvent(event) && io.WantCaptureMouse) continue;
            if (isKeyboardEvent(event) && io.WantCaptureKeyboard) continue;
        }
        p.input->handle(event, *p.window);
    }
    if (p.input->overlayToggleRequested()) p.overlay.toggle();
    p.input->beforeFrame(
        static_cast<float>(std::chrono::duration<double>(Clock::now() - p.frameStart).count()));
    // The UI follows the window's size when it changes (a resize, a move to another screen).
    const glm::ivec2 size = p.window->drawableSize();
    if (size != p.uiSize) {
        engine::setUiScreenSize(*p.runtime->engine, size.x, size.y);
        p.uiSize = size;
    }
    // The game's pointer capture, except while the developer overlay wants the mouse. A mouse
    // pointer that is free to click does not turn the view (clicking a button would), a locked
    // one and a finger do.
    if (p.runtime->app) {
        const bool overlay = p.overlay.visible();
        p.window->applyCursor(p.runtime->app->cursorLocked() && !overlay,
                              p.runtime->app->cursorVisible() || overlay);
    }
    p.runtime->input->setPointerLooks(p.window->cursorLocked() ||
                                      !p.runtime->input->touches().empty());
    p.frameStart = Clock::now();
    return open;
}

void Client::requestScreenshot(std::string_view name) {
    parts_->screenshots.emplace_back(name);
}

void Client::toggleOverlay() {
    parts_->overlay.toggle();
}

glm::ivec2 Client::drawableSize() const {
    return parts_->window->drawableSize();
}

Client::FrameTiming Client::lastFrame() const {
    return parts_->last;
}

}  // namespace client
