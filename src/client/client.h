#pragma once
// The window client as the program sees it: a window with the game drawn in it, its events
// turned into the engine's input, sound on the audio device, and the developer overlay on F1.
// No SDL or OpenGL type shows here, so the program's commands stay free of them.
//
// Use: `useAudioDevice` goes into the runtime's options before the runtime is built; `open`
// after, once per runtime. The client draws each frame from inside it, right after the GUI
// pass (before the frame's end, where removals and a scene change take effect), so what the
// window shows is what that frame's behaviours left. Each frame: `pumpEvents` (the window's
// events into the engine's input), then `engine.runFrame(dt)`, which draws and shows it.
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {
struct Runtime;
struct RuntimeOptions;
namespace content {
class ContentIndex;
}
}  // namespace engine

namespace client {

struct ClientOptions {
    int width = 1280;  // window size in points; the drawable may have more pixels
    int height = 720;
    bool vsync = true;
    std::filesystem::path fontFile;       // empty: the system's DejaVu Sans
    std::filesystem::path screenshotDir;  // where screenshots go; empty: refused
    std::ostream* faults = nullptr;       // screenshots not saved, pictures not drawn; null: stderr
    // Only frames saved as screenshots are drawn and shown; every other frame is prepared as
    // usual (the figures' motion, the UI's layout) but not drawn. For making many screenshots
    // quickly: a software renderer spends almost all of a scripted run drawing.
    bool drawOnlyScreenshots = false;
};

// Whether a window can be opened here; `why` says what is missing when not (window.cpp).
bool displayAvailable(std::string* why);

// Makes the runtime's sound go to the audio device. Without a device the game runs silent
// and standard error says so once.
void useAudioDevice(engine::RuntimeOptions& options,
                    std::shared_ptr<const engine::content::ContentIndex> index);

struct DrawLink;

class Client {
public:
    // Null with `why` when the window, its OpenGL ES 3.0 context or the UI font fail.
    static std::unique_ptr<Client> open(engine::Runtime& runtime,
                                        std::shared_ptr<const engine::content::ContentIndex> index,
                                        const ClientOptions& options, std::string* why);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Takes every waiting window event into the engine's input; false once the window has
    // been closed. The frame's clock starts here.
    bool pumpEvents();
    // The next frame drawn is also saved as `<screenshotDir>/<name>.png`. What goes wrong
    // (no folder given, the file cannot be written) is written to `faults`.
    void requestScreenshot(std::string_view name);
    // What F1 does at the keyboard: the developer overlay opens or closes.
    void toggleOverlay();

    glm::ivec2 drawableSize() const;

    struct FrameTiming {
        double simulationMs = 0;  // from `pumpEvents` to the drawing
        double drawMs = 0;        // the drawing and the swap
    };
    FrameTiming lastFrame() const;

    struct Parts;  // the window and everything that draws into it (client.cpp)

private:
    explicit Client(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
    std::shared_ptr<DrawLink> link_;
};

}  // namespace client
