/*
 * Decides whether a web address may be opened, and keeps the quit flag and the cursor state the
 * game asked for. An address passes through one chain of checks, from its bytes to its scheme,
 * host and port, and the first check that fails gives the reason. Only an address with no such
 * reason reaches the opener; a refused one is logged in escaped form. The quit and cursor calls
 * just change fields and log, leaving the effect to a handler or to whoever reads the state.
 */
#include "platform/app/app.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// The address as it can go into a log line: bytes outside printable ASCII written as \xNN,
// so a refused address cannot break or forge lines; very long ones are cut.
std::string printable(std::string_view url) {
    constexpr std::size_t kMax = 200;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // The limit counts input bytes, not output: an escaped byte grows to four characters, so byte
    // 0x0a becomes \x0a.
    for (std::size_t i = 0; i < url.size() && i < kMax; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (url.size() > kMax) out += "...";
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so "http" does not match "https" and neither
    // range is read past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool isHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool isAddressChar(char c) {  // inside [ ] of an IPv6 host
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

std::optional<std::string> urlRefusal(std::string_view url) {
    if (url.empty()) return "the address is empty";
    for (const char ch : url) {
        // Where char is signed, bytes from 0x80 up would be negative and land in the control
        // character test, giving the wrong reason.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return "it holds a space or a control character";
        if (c >= 0x80) return "it holds a byte outside ASCII (percent-encode it)";
        if (std::string_view("\"<>\\`").find(ch) != std::string_view::npos) {
            return "it holds a character that an address cannot hold unencoded";
        }
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return "it has no scheme";
    // Everything before the first colon counts as the scheme, so "localhost:80" is refused for its
    // scheme "localhost".
    const std::string_view scheme = url.substr(0, colon);
    if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https")) {
        return "only http and https addresses are opened";
    }
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return "it has no host";
    rest.remove_prefix(2);
    // Ends at the first slash, question mark or hash, or at the end of the text, so an @ in the
    // path or query is still accepted.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return "it names a user before the host";

    std::string_view host = authority;
    std::string_view port;
    // Brackets are handled first because the address inside holds colons itself: "[::1]:8080"
    // gives host "::1" and port "8080".
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return "its host is not a valid name";
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) return "its host is not a valid name";
        port = after.empty() ? after : after.substr(1);
        if (!std::all_of(host.begin(), host.end(), isAddressChar)) {
            return "its host is not a valid name";
        }
    } else {
        const std::size_t portColon = authority.find(':');
        if (portColon != std::string_view::npos) {
            host = authority.substr(0, portColon);
            port = authority.substr(portColon + 1);
        }
        if (!std::all_of(host.begin(), host.end(), isHostChar)) {
            return "its host is not a valid name";
        }
    }
    if (host.empty()) return "it has no host";
    // An absent or empty port passes, as allDigits holds for empty text; "a:1:2" fails because its
    // port is "1:2".
    if (!allDigits(port) || port.size() > 5) return "its port is not a number";
    return std::nullopt;
}

App::App(Log& log, std::unique_ptr<UrlOpener> opener) : log_(log), opener_(std::move(opener)) {
    // Keeps opener_ non-null, which openURL, urlOpener and endFrame rely on when they dereference
    // it unchecked.
    if (!opener_) opener_ = std::make_unique<RecordingUrlOpener>(log_);
}

bool App::openURL(std::string_view url) {
    if (const auto why = urlRefusal(url)) {
        log_.error("app: refused to open URL \"" + printable(url) + "\": " + *why);
        return false;
    }
    return opener_->open(std::string(url));
}

void App::quit() {
    // Set before the handler runs, so a handler that reads quitRequested() already sees true.
    quitRequested_ = true;
    log_.info("app: quit requested");
    if (quitHandler_) quitHandler_();
}

void App::setCursorLocked(bool locked) {
    if (locked == cursorLocked_) return;
    cursorLocked_ = locked;
    log_.info(locked ? "app: cursor locked" : "app: cursor unlocked");
}

void App::setCursorVisible(bool visible) {
    // The state starts as visible, so a first call with true returns here without a log line.
    if (visible == cursorVisible_) return;
    cursorVisible_ = visible;
    log_.info(visible ? "app: cursor shown" : "app: cursor hidden");
}

}  // namespace engine
