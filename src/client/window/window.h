#pragma once
// The program's window: SDL's video subsystem, one resizable SDL window and its OpenGL ES 3.0
// context (the same API the phone build uses).
//
// Sizes. SDL reports mouse positions in window points; the GL drawable may have more pixels
// than that on a high-density display (the window asks for the full density). Everything the
// engine sees (pointer, touches, UI, GUI) is in drawable pixels, so input scales points by
// drawableSize / size (input/sdl_input.h does it).
//
// Lifetime. One Window at a time, on the main thread. The context is current on that thread
// from `open` until the Window is destroyed; GL objects must be deleted before that.
// Controllers opened by SdlInput hold their own reference to SDL's controller subsystem, so
// the two may be destroyed in either order.
#include <memory>
#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace client {

struct WindowOptions {
    std::string title = "Outrider";
    int width = 1280;  // points
    int height = 720;
    bool vsync = true;
};

class Window {
public:
    // Null, with `why` set, when there is no display to open a window on (SDL's own words) or
    // no OpenGL ES 3.0 context could be made.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string* why);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }
    glm::ivec2 size() const;          // points: SDL's mouse events are in these
    glm::ivec2 drawableSize() const;  // pixels: what GL draws and the engine measures in
    void swap();

    // The engine's cursor state (App), applied when it changes. A locked pointer uses SDL's
    // relative mouse mode (hidden, motion only); `visible` shows or hides the cursor
    // otherwise. When the platform refuses relative mode the pointer stays free and
    // `cursorLocked()` says so, and input goes on with absolute positions.
    void applyCursor(bool locked, bool visible);
    bool cursorLocked() const { return locked_; }

    bool vsync() const { return vsync_; }  // whether the swap waits for the display
    const std::string& glVersion() const { return glVersion_; }  // "OpenGL ES 3.2 Mesa ..."

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool subsystems_ = false;
    bool controllers_ = false;
    bool vsync_ = false;
    bool locked_ = false;
    int appliedLocked_ = -1;  // what applyCursor last set; -1 before the first call
    int appliedVisible_ = -1;
    std::string glVersion_;
};

// Whether a video display can be opened here (`outrider play` falls back to a headless run
// when not). On false, `why` (when given) says what SDL found, such as "No available video
// device". Leaves SDL's video subsystem as it was.
bool displayAvailable(std::string* why);

}  // namespace client
