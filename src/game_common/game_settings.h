#pragma once
// Game-wide settings that are not scene content: for now, where the app's store page lives.
//
// The store page link is `<storeScheme>://<storeHost>/store/apps/details?id=<kAppId>`. Only the
// scheme and host are settings (a test or staging build may point them elsewhere); the path and
// the application identifier are fixed here, so no setting can turn the link into a different
// address on the same host or smuggle in a query, a user name or a path. A scheme other than
// http/https or a host that is not a plain host name (with an optional port) is refused and the
// defaults are used instead.
//
// Both the gameplay scene's rate button and the front end build the link with `storePageUrl`.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/service.h"

namespace engine {
class Engine;
}

namespace outrider {

inline constexpr std::string_view kAppId = "net.tallowmere.outrider";
inline constexpr std::string_view kStorePagePath = "/store/apps/details";
inline constexpr std::string_view kDefaultStoreScheme = "https";
inline constexpr std::string_view kDefaultStoreHost = "play.google.com";

// Added to the engine by the program (filled from the content's settings file when there is
// one). An engine without it uses the defaults.
class GameSettings : public engine::Service {
public:
    std::string storeScheme{kDefaultStoreScheme};
    std::string storeHost{kDefaultStoreHost};
};

// Why this scheme and host cannot make a store page link, or nothing when they can.
std::optional<std::string> storeSettingsRefusal(std::string_view scheme, std::string_view host);

// The store page link from `settings`, or from the defaults when the settings are refused.
std::string storePageUrl(const GameSettings& settings);
// The store page link from the engine's `GameSettings`, or from the defaults when it has none
// (or its settings are refused).
std::string storePageUrl(const engine::Engine& engine);

}  // namespace outrider
