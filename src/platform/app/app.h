#pragma once
// The running application as game code sees it: open a web address, quit, and the pointer's
// lock and visibility.
//
// Opening an address. Only web pages are opened: the address must be http or https (the scheme
// in any case), followed by "//" and a host, optionally a port, then anything. Refused, with
// an error line that names the address: any other scheme ("javascript:", "file:", "intent:",
// "mailto:"), no host, a user name before the host ("https://user@host"), an empty text, and
// any text holding a space, a control character, a byte outside ASCII (percent-encode it) or
// one of " < > \ ` that no address holds unencoded. Because the text must start with "http",
// it can never be taken for an option by the opener program. An accepted address goes to the
// `UrlOpener` (url_opener.h): the desktop program, or a recording one in headless runs.
//
// Quit only raises a flag, and tells the quit handler if one is set: the program that wires the
// services points it at the engine's own quit request, so the main loop ends the run after the
// frame. Headless runs and tests read `quitRequested()`. The cursor state is what the game asked
// for; the client applies it to the window each frame (a headless run only keeps it). At start the
// cursor is unlocked and visible.
//
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/app/url_opener.h"
#include "platform/core/log.h"
#include "platform/core/service.h"

namespace engine {

// Why `url` would be refused by `App::openURL`, or nothing when it would be opened.
std::optional<std::string> urlRefusal(std::string_view url);

class App : public Service {
public:
    // `log` must outlive the service. With no opener, addresses are only recorded.
    explicit App(Log& log, std::unique_ptr<UrlOpener> opener = nullptr);

    // Checks `url` and hands it to the opener. Returns true when it was handed on. Never
    // blocks: the opener program runs on its own.
    bool openURL(std::string_view url);
    UrlOpener& urlOpener() { return *opener_; }

    // Asks the main loop to end the run. Logged each time.
    void quit();
    bool quitRequested() const { return quitRequested_; }
    // Called by every `quit()`, after the flag is set; empty for none.
    void setQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }

    // Locked: held at the centre of the view, movement still reported (input.h). A change is
    // logged; setting the same state again (some behaviours do it every frame) is not.
    void setCursorLocked(bool locked);
    bool cursorLocked() const { return cursorLocked_; }
    void setCursorVisible(bool visible);
    bool cursorVisible() const { return cursorVisible_; }

    // Frame phase 7: lets the opener finish earlier launches.
    void endFrame(Engine&) override { opener_->poll(); }

private:
    Log& log_;
    std::unique_ptr<UrlOpener> opener_;
    std::function<void()> quitHandler_;
    bool quitRequested_ = false;
    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
};

}  // namespace engine
