/*
 * Builds the store page link and decides whether a configured scheme and host may go into it. The
 * overload taking an engine passes its settings, when it has them, to the overload that checks
 * them, and every path ends in the same build step. A refusal of either part replaces both with
 * the defaults, so a link never mixes the two sources.
 */
#include "game_common/game_settings.h"

#include <cctype>

#include "platform/core/engine.h"

namespace outrider {

namespace {

bool isAsciiAlnum(char c) {
    // The cast is needed because isalnum is undefined for negative char values; the 0x80 limit
    // keeps out letters that a locale might add.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80;
}

// A host name: dot-separated labels of letters, digits and inner hyphens, each 1 to 63
// characters, 253 in all; then optionally ":" and a port from 1 to 65535.
std::optional<std::string> hostRefusal(std::string_view host) {
    std::string_view name = host;
    // Splits at the first colon, so "a:1:2" has the port "1:2", which the digit test below
    // refuses.
    if (auto colon = host.find(':'); colon != std::string_view::npos) {
        name = host.substr(0, colon);
        std::string_view port = host.substr(colon + 1);
        // Five digits at most keep the value at 99999 or less, so the sum below cannot overflow.
        if (port.empty() || port.size() > 5) return "the port must be 1 to 65535";
        long value = 0;
        for (char c : port) {
            if (c < '0' || c > '9') return "the port must be 1 to 65535";
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return "the port must be 1 to 65535";
    }
    if (name.empty()) return "the host is empty";
    if (name.size() > 253) return "the host is longer than 253 characters";
    std::size_t labelStart = 0;
    // Runs one step past the end so the last label is closed like the others: "a.bc" closes "a" at
    // 1 and "bc" at 4. A trailing dot, as in "a.", leaves an empty label and is refused.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '.') {
            if (!isAsciiAlnum(name[i]) && name[i] != '-')
                return "the host may hold only letters, digits, '-' and '.' (and a :port)";
            continue;
        }
        std::string_view label = name.substr(labelStart, i - labelStart);
        if (label.empty() || label.size() > 63)
            return "every part of the host must be 1 to 63 characters";
        if (label.front() == '-' || label.back() == '-')
            return "a part of the host cannot begin or end with '-'";
        labelStart = i + 1;
    }
    return std::nullopt;
}

std::string build(std::string_view scheme, std::string_view host) {
    std::string url;
    // The 3 is for "://" and the 4 for "?id=", so the appends need no further allocation.
    url.reserve(scheme.size() + 3 + host.size() + kStorePagePath.size() + 4 + kAppId.size());
    url.append(scheme)
        .append("://")
        .append(host)
        .append(kStorePagePath)
        .append("?id=")
        .append(kAppId);
    return url;
}

}  // namespace

std::optional<std::string> storeSettingsRefusal(std::string_view scheme, std::string_view host) {
    // The comparison is exact, so "HTTPS" in capitals is refused.
    if (scheme != "https" && scheme != "http") return "the store scheme must be https or http";
    return hostRefusal(host);
}

std::string storePageUrl(const GameSettings& settings) {
    if (storeSettingsRefusal(settings.storeScheme, settings.storeHost))
        return build(kDefaultStoreScheme, kDefaultStoreHost);
    return build(settings.storeScheme, settings.storeHost);
}

std::string storePageUrl(const engine::Engine& engine) {
    if (const auto* settings = engine.findService<GameSettings>()) return storePageUrl(*settings);
    return build(kDefaultStoreScheme, kDefaultStoreHost);
}

}  // namespace outrider
