// A person at the window, sending events as the window system sends them (SDL events through
// the client's input): a click with the mouse, and a tap with a finger, on the main menu's
// Play button take the game to the level selection (the button's place comes from the menu
// scene); in the gameplay scene, holding w, or pushing the on-screen joystick with a finger,
// walks the player, and F1 opens the developer
// overlay (its frames stay in screenshots/overlay/).
#include <gtest/gtest.h>

#include <SDL.h>
#include <glm/geometric.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "client/client.h"
#include "platform/content/content_index.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"
#include "script_runner.h"
#include "support/content_runtime.h"
#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;

enum class Pointer { Mouse, Finger };

struct GameInAWindow {
    explicit GameInAWindow(const std::string& scene, const fs::path& screenshots = {}) {
        clienttest::ContentRuntime made = clienttest::contentRuntime();
        rt = std::move(made.rt);
        index = std::move(made.index);
        client::ClientOptions co;
        co.width = 960;
        co.height = 540;
        co.vsync = false;
        co.screenshotDir = screenshots;
        std::string why;
        window = client::Client::open(rt, index, co, &why);
        EXPECT_TRUE(window) << why;
        rt.engine->scenes().loadScene(scene);
        frames(30);
    }

    void frames(int n) {
        for (int i = 0; i < n && window; ++i) {
            window->pumpEvents();
            rt.engine->runFrame(1.0 / 60.0);
        }
    }

    // The centre of the widget at `path`, as a fraction of the window.
    glm::vec2 centreOf(const std::string& path) const {
        engine::GameObject* object = rt.engine->findByPath(path);
        EXPECT_NE(object, nullptr) << path;
        if (!object) return {};
        const engine::Rect r = object->getComponent<engine::Graphic>()->screenRect();
        return r.center() / engine::uiScreenOf(*rt.engine).size;
    }

    void press(Pointer pointer, glm::vec2 at) {
        int w = 0, h = 0;
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
        const int x = static_cast<int>(at.x * static_cast<float>(w));
        const int y = static_cast<int>(at.y * static_cast<float>(h));
        for (const bool down : {true, false}) {
            SDL_Event e{};
            if (pointer == Pointer::Mouse) {
                SDL_Event move{};
                move.type = SDL_MOUSEMOTION;
                move.motion.x = x;
                move.motion.y = y;
                SDL_PushEvent(&move);
                e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
                e.button.clicks = 1;
                e.button.x = x;
                e.button.y = y;
            } else {
                e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
                e.tfinger.touchId = 1;
                e.tfinger.fingerId = 7;
                e.tfinger.x = at.x;
                e.tfinger.y = at.y;
                e.tfinger.pressure = 1.f;
            }
            SDL_PushEvent(&e);
            frames(2);
        }
    }

    engine::Runtime rt;
    std::shared_ptr<engine::content::ContentIndex> index;
    std::unique_ptr<client::Client> window;
};

class MenuPlayPressed : public ::testing::TestWithParam<Pointer> {};

TEST_P(MenuPlayPressed, LeadsToTheLevelSelection) {
    GameInAWindow menu("Menu");
    ASSERT_TRUE(menu.window);
    ASSERT_EQ(menu.rt.engine->scenes().activeSceneName(), "Menu");
    menu.press(GetParam(), menu.centreOf("TitleCanvas/Play"));
    menu.frames(120);  // the fade to the next scene
    EXPECT_EQ(menu.rt.engine->scenes().activeSceneName(), "selection");
}

TEST_P(MenuPlayPressed, BesideTheButtonDoesNothing) {
    GameInAWindow menu("Menu");
    ASSERT_TRUE(menu.window);
    const glm::vec2 play = menu.centreOf("TitleCanvas/Play");
    menu.press(GetParam(), {play.x + 0.2f, play.y});
    menu.frames(120);
    EXPECT_EQ(menu.rt.engine->scenes().activeSceneName(), "Menu");
}

void pushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

TEST(KeyboardInTheWindow, HoldingWWalksThePlayer) {
    GameInAWindow game("MainScene");
    ASSERT_TRUE(game.window);
    game.frames(60);  // the fade, the camera settled behind the player
    engine::GameObject* player = game.rt.engine->findWithTag("Player");
    ASSERT_NE(player, nullptr);
    const glm::vec3 from = player->transform().position();
    pushKey(SDLK_w, true);
    game.frames(60);
    pushKey(SDLK_w, false);
    game.frames(2);
    const glm::vec3 to = player->transform().position();
    EXPECT_GT(glm::length(glm::vec2(to.x - from.x, to.z - from.z)), 1.f)
        << "from (" << from.x << ", " << from.z << ") to (" << to.x << ", " << to.z << ")";
}

// A finger on the on-screen joystick, pushed up and held, walks the player as on a phone.
TEST(TouchInTheWindow, PushingTheOnScreenJoystickWalksThePlayer) {
    GameInAWindow game("MainScene");
    ASSERT_TRUE(game.window);
    game.frames(60);
    engine::GameObject* player = game.rt.engine->findWithTag("Player");
    ASSERT_NE(player, nullptr);
    const glm::vec3 from = player->transform().position();
    const glm::vec2 stick = game.centreOf("PlayerControls/On Foot/Joystick");
    auto finger = [](Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 3;
        e.tfinger.x = at.x;
        e.tfinger.y = at.y;
        e.tfinger.pressure = 1.f;
        SDL_PushEvent(&e);
    };
    finger(SDL_FINGERDOWN, stick);
    game.frames(2);
    for (int step = 1; step <= 5; ++step) {
        finger(SDL_FINGERMOTION, stick - glm::vec2(0.f, 0.02f * static_cast<float>(step)));
        game.frames(1);
    }
    game.frames(60);
    finger(SDL_FINGERUP, stick - glm::vec2(0.f, 0.1f));
    game.frames(2);
    const glm::vec3 to = player->transform().position();
    EXPECT_GT(glm::length(glm::vec2(to.x - from.x, to.z - from.z)), 1.f)
        << "from (" << from.x << ", " << from.z << ") to (" << to.x << ", " << to.z << ")";
}

// F1 opens the developer overlay over the game and closes it again; the game never sees F1.
TEST(KeyboardInTheWindow, F1OpensAndClosesTheDeveloperOverlay) {
    const fs::path shots = fs::path(OUTRIDER_SCREENSHOT_DIR) / "overlay";
    fs::remove_all(shots);
    GameInAWindow game("MainScene", shots);
    ASSERT_TRUE(game.window);
    game.frames(60);
    auto shoot = [&](const char* name) {
        game.window->requestScreenshot(name);
        game.frames(1);
        auto image = clienttest::PngImage::read(shots / (std::string(name) + ".png"));
        EXPECT_TRUE(image) << name;
        return image.value_or(clienttest::PngImage());
    };
    const clienttest::PngImage before = shoot("closed");
    pushKey(SDLK_F1, true);
    pushKey(SDLK_F1, false);
    game.frames(2);
    const clienttest::PngImage open = shoot("open");
    pushKey(SDLK_F1, true);
    pushKey(SDLK_F1, false);
    game.frames(2);
    const clienttest::PngImage closed = shoot("closed-again");
    EXPECT_FALSE(game.rt.input->getKeyDown("f1"));

    // The overlay's windows cover part of the view while open, and are gone once closed.
    std::size_t changed = 0, changedBack = 0;
    for (int y = 0; y < before.height(); y += 8)
        for (int x = 0; x < before.width(); x += 8) {
            if (open.at(x, y) != before.at(x, y)) ++changed;
            if (closed.at(x, y) != before.at(x, y)) ++changedBack;
        }
    EXPECT_GT(changed, changedBack + 200) << "the overlay changed " << changed << " samples";
}

INSTANTIATE_TEST_SUITE_P(ByMouseAndByFinger, MenuPlayPressed,
                         ::testing::Values(Pointer::Mouse, Pointer::Finger),
                         [](const ::testing::TestParamInfo<Pointer>& p) {
                             return p.param == Pointer::Mouse ? "Mouse" : "Finger";
                         });

}  // namespace
