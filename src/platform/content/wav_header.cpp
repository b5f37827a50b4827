/*
 * Works out a sound's length by walking the chunks of a RIFF file and dividing the size of its
 * data by its byte rate. `wavLength` drives the walk through a `Reader`, which takes the file's
 * size once and then serves small reads at given offsets. The walk itself must prove that each
 * range lies inside that size before it asks for it. Unusable headers end in `notWav`, while
 * trouble with the file itself is thrown by the `Reader`, so the two kinds of message stay apart.
 */
#include "platform/content/wav_header.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine::content {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void notWav(const std::string& why) {
    throw std::runtime_error("not a WAV file: " + why);
}

// Goes from the highest byte down, shifting as it goes: the bytes 44 AC 00 00 give 0, 0, 0xAC and
// then 0xAC44, which is 44100. Without the cast to unsigned char, a byte such as 0xAC could be
// sign-extended and overwrite the higher bits.
std::uint32_t le32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

std::uint16_t le16(const char* p) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                      (static_cast<unsigned char>(p[1]) << 8));
}

// A chunk for a message: "the 'data' chunk", or its id in hex when that would not print.
std::string chunkName(const char* id) {
    static const char* digits = "0123456789abcdef";
    bool printable = true;
    // The hex form is built alongside the printable test, because a bad byte may come last. The
    // bytes 61 62 00 01 give 0x61620001.
    std::string hex = "the chunk with the id 0x";
    for (int i = 0; i < 4; ++i) {
        const auto b = static_cast<unsigned char>(id[i]);
        printable = printable && b >= 0x20 && b < 0x7f;
        hex += digits[b >> 4];
        hex += digits[b & 0xF];
    }
    return printable ? "the '" + std::string(id, 4) + "' chunk" : hex;
}

class Reader {
public:
    explicit Reader(const fs::path& file) {
        std::error_code error;
        // The error_code overload keeps a filesystem exception from escaping with wording of its
        // own.
        size_ = fs::file_size(file, error);
        if (error) throw std::runtime_error("cannot read the file: " + error.message());
        in_.open(file, std::ios::binary);
        if (!in_) throw std::runtime_error("cannot read the file: it cannot be opened");
    }
    std::uint64_t size() const { return size_; }
    // Reads `n` bytes at `offset`; the caller has checked that they are inside the file.
    void read(std::uint64_t offset, char* out, std::size_t n) {
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(out, static_cast<std::streamsize>(n));
        // A failed seek also ends here, since the read then delivers 0 bytes.
        if (static_cast<std::size_t>(in_.gcount()) != n)
            throw std::runtime_error("cannot read the file: it changed while it was read");
    }

private:
    std::ifstream in_;
    std::uint64_t size_ = 0;
};

}  // namespace

double wavLength(const fs::path& file) {
    Reader reader(file);
    const std::uint64_t size = reader.size();
    // The fixed start takes 12 bytes: 'RIFF', a 4-byte size and 'WAVE'.
    if (size < 12) notWav("it is only " + std::to_string(size) + " bytes long");
    std::array<char, 16> head{};
    reader.read(0, head.data(), 12);
    if (std::string_view(head.data(), 4) != "RIFF") notWav("it does not start with 'RIFF'");
    if (std::string_view(head.data() + 8, 4) != "WAVE") notWav("it is a RIFF file of another kind");

    // The RIFF size is not trusted (writers that stream often leave it wrong); the chunks are
    // walked up to the real end of the file instead.
    bool haveFormat = false, haveData = false;
    std::uint16_t format = 0, channels = 0, blockAlign = 0;
    std::uint32_t sampleRate = 0, byteRate = 0, dataSize = 0;
    std::uint64_t offset = 12;
    // The condition leaves room for a whole chunk header, so `size - body` below cannot wrap under
    // zero. The walk stops as soon as both chunks are known, so nothing after them is checked.
    while (!(haveFormat && haveData) && offset + 8 <= size) {
        std::array<char, 8> chunk{};
        reader.read(offset, chunk.data(), 8);
        const std::uint32_t chunkSize = le32(chunk.data() + 4);
        const std::uint64_t body = offset + 8;
        const std::uint64_t left = size - body;
        if (chunkSize > left) {
            notWav(chunkName(chunk.data()) + " claims " + std::to_string(chunkSize) +
                   " bytes but only " + std::to_string(left) + " follow");
        }
        const std::string_view id(chunk.data(), 4);
        // The first fmt chunk and the first data chunk count; later ones are stepped over like
        // unknown chunks.
        if (id == "fmt " && !haveFormat) {
            if (chunkSize < 16)
                notWav("the fmt chunk is only " + std::to_string(chunkSize) + " bytes long");
            // `head` is reused here: the RIFF start has been checked by now, and its 16 bytes are
            // just what the fields below need.
            reader.read(body, head.data(), 16);
            format = le16(head.data());
            channels = le16(head.data() + 2);
            sampleRate = le32(head.data() + 4);
            byteRate = le32(head.data() + 8);
            blockAlign = le16(head.data() + 12);
            haveFormat = true;
        } else if (id == "data" && !haveData) {
            dataSize = chunkSize;
            haveData = true;
        }
        // With a body at 20 and a size of 5, the next chunk starts at 20 + 5 + 1 = 26. Padding
        // missing at the end of the file puts the offset one past it, which simply ends the loop.
        offset = body + chunkSize + (chunkSize & 1u);  // chunks are padded to an even size
    }
    if (!haveFormat) notWav("it has no fmt chunk");
    if (!haveData) notWav("it has no data chunk");
    if (channels == 0) notWav("it has 0 channels");
    if (sampleRate == 0) notWav("its sample rate is 0");
    // This is the divisor of the result, so zero has to be refused for every format.
    if (byteRate == 0) notWav("its byte rate is 0");
    // Uncompressed samples (PCM, float, extensible) come at exactly rate x frame size; a header
    // that says otherwise would give a wrong length.
    const bool uncompressed = format == 1 || format == 3 || format == 0xFFFE;
    // Widened to 64 bits because a 32-bit rate times a 16-bit frame size can overflow 32 bits. A
    // rate of 44100 with frames of 4 bytes must state 176400. Other formats skip this check, as
    // their byte rate need not follow from the frame size.
    if (uncompressed && static_cast<std::uint64_t>(sampleRate) * blockAlign !=
                            static_cast<std::uint64_t>(byteRate)) {
        notWav("its byte rate (" + std::to_string(byteRate) + ") is not its sample rate (" +
               std::to_string(sampleRate) + ") times its frame size (" +
               std::to_string(blockAlign) + ")");
    }
    // For example, 352800 bytes at 176400 bytes per second last 2.0 seconds.
    return static_cast<double>(dataSize) / static_cast<double>(byteRate);
}

}  // namespace engine::content
