#include "client/window/window.h"

#include <cstring>
#include <string>

#include "client/gl/gl.h"

namespace client {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

void fail(std::string* why, const std::string& text) {
    if (why) *why = text;
}

// The dummy driver makes windows without any surface to draw on: as good as no display. The
// offscreen driver draws where nobody sees it; SDL falls back to it when there is no display
// at all, so it counts as none unless SDL_VIDEODRIVER asked for it by name.
bool driverHasNoDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    if (std::strcmp(driver, "dummy") == 0) return true;
    if (std::strcmp(driver, "offscreen") != 0) return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || std::strcmp(asked, "offscreen") != 0;
}

std::string noDisplayReason() {
    return std::string("SDL's video driver is '") + SDL_GetCurrentVideoDriver() +
           "', which has no display";
}

// Wayland's client library prints "error: XDG_RUNTIME_DIR is invalid or not set in the
// environment." when SDL tries it where it cannot be reached (no WAYLAND_DISPLAY, no
// XDG_RUNTIME_DIR: a server, a container, a CI machine). There SDL is told to try the other
// drivers only, in their usual order; an SDL_VIDEODRIVER the user set still decides.
void skipUnreachableWayland() {
    if (SDL_getenv("WAYLAND_DISPLAY") || SDL_getenv("XDG_RUNTIME_DIR")) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // every driver again, Wayland among them
        return;
    }
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        // "dummy" and "evdev" are only ever used when asked for by name.
        if (std::strcmp(name, "wayland") == 0 || std::strcmp(name, "dummy") == 0 ||
            std::strcmp(name, "evdev") == 0)
            continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    if (!drivers.empty())
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
}

// "OpenGL ES 3.2 Mesa 22.3.6" -> 3; 0 when the text is not an OpenGL ES version.
int esMajorVersion(const char* version) {
    constexpr const char* kPrefix = "OpenGL ES ";
    if (!version || std::strncmp(version, kPrefix, std::strlen(kPrefix)) != 0) return 0;
    const char* digits = version + std::strlen(kPrefix);
    int major = 0;
    while (*digits >= '0' && *digits <= '9') major = major * 10 + (*digits++ - '0');
    return major;
}

}  // namespace

bool displayAvailable(std::string* why) {
    skipUnreachableWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fail(why, SDL_GetError());
        return false;
    }
    bool ok = true;
    if (driverHasNoDisplay()) {
        fail(why, noDisplayReason());
        ok = false;
    } else if (SDL_GetNumVideoDisplays() < 1) {
        fail(why, std::string("no video display: ") + SDL_GetError());
        ok = false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* why) {
    std::unique_ptr<Window> w(new Window());
    skipUnreachableWayland();
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        fail(why, std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    w->subsystems_ = true;
    if (driverHasNoDisplay()) {
        fail(why, "cannot open a window: " + noDisplayReason());
        return nullptr;
    }
    // Controllers are a bonus: a machine without the joystick subsystem still plays.
    w->controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!w->controllers_) SDL_ClearError();

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) {
        fail(why, std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        fail(why, std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(w->window_, w->context_) != 0) {
        fail(why, std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
        return nullptr;
    }
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->glVersion_ = version ? version : "";
    if (esMajorVersion(version) < 3) {
        fail(why, "no OpenGL ES 3.0 context: the driver made '" + w->glVersion_ + "'");
        return nullptr;
    }

    if (options.vsync) {
        w->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
        if (!w->vsync_) SDL_ClearError();  // not fatal: frames are paced by the loop then
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    return w;
}

Window::~Window() {
    if (window_ && locked_) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // Quitting a subsystem that never started would still take a reference from the
    // events subsystem, so only what started is quit.
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (subsystems_) SDL_QuitSubSystem(kSubsystems);
}

glm::ivec2 Window::size() const {
    glm::ivec2 s{0};
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 s{0};
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::applyCursor(bool locked, bool visible) {
    if (appliedLocked_ != static_cast<int>(locked)) {
        appliedLocked_ = locked;
        if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0) SDL_ClearError();
        locked_ = SDL_GetRelativeMouseMode() == SDL_TRUE;
        appliedVisible_ = -1;  // relative mode hides the cursor itself; restate visibility
    }
    const bool show = visible && !locked_;
    if (appliedVisible_ != static_cast<int>(show)) {
        appliedVisible_ = show;
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

}  // namespace client
