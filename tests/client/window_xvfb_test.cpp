/*
 * Opens real windows through SDL and checks the size, GL context and cursor of one, the opening of
 * a second after the first is gone, and the path of a key press from SDL's queue through SdlInput
 * into engine::Input. A display must be running; without one the tests fail and do not skip.
 */
#include <string>

#include <gtest/gtest.h>

#include "client/gl/gl.h"
#include "client/input/sdl_input.h"
#include "client/window/window.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace {

TEST(WindowXvfb, OpensAGles3WindowOfTheAskedSize) {
    std::string why;
    ASSERT_TRUE(client::displayAvailable(&why)) << why;
    client::WindowOptions options;
    options.width = 800;
    options.height = 600;
    auto window = client::Window::open(options, &why);
    ASSERT_TRUE(window) << why;
    EXPECT_EQ(window->glVersion().rfind("OpenGL ES 3", 0), 0u) << window->glVersion();
    EXPECT_EQ(window->size(), glm::ivec2(800, 600));
    EXPECT_EQ(window->drawableSize(), glm::ivec2(800, 600));  // Xvfb has no display scaling
    EXPECT_STREQ(SDL_GetWindowTitle(window->sdl()), "Outrider");
    GLint depth = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_GE(depth, 16);

    glClearColor(0.2f, 0.4f, 0.6f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window->swap();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Locks and hides the cursor, then undoes both; the checks below need the second call to
    // reverse the first fully. SDL_QUERY reads the visibility without changing it.
    window->applyCursor(true, false);
    window->applyCursor(false, true);
    EXPECT_FALSE(window->cursorLocked());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST(WindowXvfb, ClosingAWindowLetsTheNextOneOpen) {
    // The window is destroyed at the end of each pass, before the next open, so whatever it failed
    // to release would show in the second pass.
    for (int i = 0; i < 2; ++i) {
        std::string why;
        auto window = client::Window::open({}, &why);
        ASSERT_TRUE(window) << "window " << i << ": " << why;
    }
}

TEST(WindowXvfb, EventsFromTheWindowsQueueReachTheEngine) {
    std::string why;
    auto window = client::Window::open({}, &why);
    ASSERT_TRUE(window) << why;
    engine::Log log;
    engine::Input input(log);
    client::SdlInput sdl(input);

    SDL_Event pushed{};
    pushed.type = SDL_KEYDOWN;
    pushed.key.keysym.sym = SDLK_SPACE;
    pushed.key.windowID = SDL_GetWindowID(window->sdl());
    ASSERT_EQ(SDL_PushEvent(&pushed), 1) << SDL_GetError();
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdl.handle(e, *window);
    // The loop above drains the whole queue, including events SDL queued while opening the window;
    // the press is read only once a frame has begun.
    input.beginFrame();
    EXPECT_TRUE(input.getButtonDown("Jump"));
    EXPECT_TRUE(input.touchAsMouse());
}

}  // namespace
