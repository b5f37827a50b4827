/*
 * Runs the window code with the environment set so that no display can be reached, and expects
 * both the check and the opening to refuse with a reason and to leave no SDL subsystem running.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "client/window/window.h"
#include "scoped_env.h"

namespace {

using testworld::ScopedEnv;

TEST(WindowNoDisplay, OpenAndTheCheckSayWhyAndLeaveSdlAsItWas) {
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    // The x11 driver is named but has no server to connect to, so its start-up fails.
    ScopedEnv display("DISPLAY", std::nullopt);
    std::string why;
    EXPECT_FALSE(client::displayAvailable(&why));
    EXPECT_FALSE(why.empty());
    // Emptied so that the text found below can only come from open, not from the check before it.
    why.clear();
    EXPECT_EQ(client::Window::open({}, &why), nullptr);
    EXPECT_NE(why.find("cannot open a window: "), std::string::npos) << why;
    // SDL_WasInit returns the asked-for subsystems that are still running, so 0 means neither
    // video nor events was left on.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0u);

    {
        // With no driver named, SDL falls back to drawing off screen, where nobody sees it.
        ScopedEnv anyDriver("SDL_VIDEODRIVER", std::nullopt);
        ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
        EXPECT_FALSE(client::displayAvailable(&why));
        EXPECT_EQ(client::Window::open({}, &why), nullptr);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0u);
    }

    {
        // Nowhere to reach Wayland: its library's "XDG_RUNTIME_DIR is invalid" line is not
        // printed, since SDL does not try it.
        ScopedEnv anyDriver("SDL_VIDEODRIVER", std::nullopt);
        ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
        ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
        // The library would print straight to stderr, not into why, so only a capture can show it.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(client::displayAvailable(&why));
        EXPECT_EQ(client::Window::open({}, &why), nullptr);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.find("XDG_RUNTIME_DIR"), std::string::npos) << printed;
    }

    // Unlike x11 without a server, the dummy driver starts successfully, so the refusal has to
    // come from the driver's name.
    ScopedEnv dummy("SDL_VIDEODRIVER", "dummy");
    EXPECT_FALSE(client::displayAvailable(&why));
    EXPECT_EQ(why, "SDL's video driver is 'dummy', which has no display");
    EXPECT_EQ(client::Window::open({}, &why), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0u);
}

}  // namespace
