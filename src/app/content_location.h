#pragma once
// Where the program finds the content folder when no --content is given, in this order:
//   1. the environment variable OUTRIDER_CONTENT, when it is set and not empty;
//   2. the repository's content/ folder, as this build knew it (baked in at build time), when
//      that folder exists, so a build runs its own tree's content from any directory;
//   3. ./content, relative to the working directory (a build moved to another machine).
#include <filesystem>
#include <string>

namespace outrider {

std::filesystem::path defaultContentDir();
// The folder a command's --content names, or the default when it names none.
std::filesystem::path contentDir(const std::string& given);

}  // namespace outrider
