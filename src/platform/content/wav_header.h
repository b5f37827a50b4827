#pragma once
// How long the sound in a WAV file lasts, from its header alone: the RIFF/WAVE header, the
// "fmt " chunk's byte rate and the "data" chunk's size. Only the chunk headers are read, never
// the samples. Every size in the file is checked against the file's real length before it is
// used, so a cut-off or lying header is an error, never a read past the end.
#include <filesystem>

namespace engine::content {

// Seconds of sound at pitch 1. Throws std::runtime_error: "not a WAV file: <why>" for a file
// that is not a usable WAV file, "cannot read the file: <why>" for one that cannot be read.
double wavLength(const std::filesystem::path& file);

}  // namespace engine::content
