#pragma once
// Saves what the current framebuffer holds as a PNG file (8-bit RGB, top row first).
#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

namespace client::gl {

// Reads `size` pixels from the bottom-left of the bound framebuffer. False with `why` when
// the file cannot be written.
bool writeFramebufferPng(const std::filesystem::path& file, glm::ivec2 size, std::string* why);

}  // namespace client::gl
