#pragma once
// What the current framebuffer holds: its pixels, and saving them as a PNG file (8-bit RGB).
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace client::gl {

// `size` pixels from the bottom-left of the bound framebuffer as RGBA bytes, top row first
// (GL's own rows go bottom up).
std::vector<unsigned char> readFramebufferRgba(glm::ivec2 size);

// Reads `size` pixels as above and saves them. False with `why` when the file cannot be
// written.
bool writeFramebufferPng(const std::filesystem::path& file, glm::ivec2 size, std::string* why);

}  // namespace client::gl
