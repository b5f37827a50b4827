/*
 * Picks the content folder: a name passed in wins, else the first fallback that applies.
 */
#include "content_location.h"

#include <cstdlib>
#include <system_error>

namespace outrider {

std::filesystem::path defaultContentDir() {
    if (const char* env = std::getenv("OUTRIDER_CONTENT"); env && *env) return env;
#ifdef OUTRIDER_BUILT_IN_CONTENT_DIR
    std::error_code ec;
    const std::filesystem::path builtIn = OUTRIDER_BUILT_IN_CONTENT_DIR;
    // The error_code overload gives false instead of throwing when the path cannot be examined.
    if (std::filesystem::is_directory(builtIn, ec)) return builtIn;
#endif
    return "content";
}

std::filesystem::path contentDir(const std::string& given) {
    return given.empty() ? defaultContentDir() : std::filesystem::path(given);
}

}  // namespace outrider
