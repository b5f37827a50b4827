// Asset kinds: the registry, and the audio clip's filler reading lengths from WAV headers that
// may be cut short or lie.
#include "platform/content/asset_kinds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "loader_test_types.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/content_index.h"
#include "platform/content/scene_loader.h"
#include "platform/core/detached_scene.h"
#include "scratch_folder.h"
#include "test_world.h"

namespace engine::content {
namespace {

namespace fs = std::filesystem;

// Lowest byte first whatever the host's own byte order, as WAV headers need: 88200 is 0x00015888
// and comes out as 88 58 01 00.
std::string le32(std::uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}
// The low half of a little-endian number comes first, so the first two of the four bytes are the
// 16-bit form.
std::string le16(std::uint16_t v) {
    return le32(v).substr(0, 2);
}

// The size field counts the body alone, neither the 8-byte header nor the padding. Sizes here are
// true; a case that needs a lying size spells out its header by hand.
std::string chunk(std::string_view id, std::string_view body) {
    std::string out =
        std::string(id) + le32(static_cast<std::uint32_t>(body.size())) + std::string(body);
    // RIFF chunks start at even offsets. "abc" gives a size field of 3 but takes 12 bytes in all,
    // so a reader that trusts the size alone lands one byte short of the next chunk.
    if (body.size() % 2) out += '\0';
    return out;
}

// The 16 bytes that every fmt chunk starts with. Nothing is derived or checked, so that cases can
// pass fields that contradict one another.
std::string fmtBody(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                    std::uint32_t byteRate, std::uint16_t blockAlign, std::uint16_t bits) {
    return le16(format) + le16(channels) + le32(rate) + le32(byteRate) + le16(blockAlign) +
           le16(bits);
}

// A consistent header for uncompressed sound (format 1). Stereo 16-bit at 48000 Hz gives a 4-byte
// frame and 192000 bytes per second, so 96000 data bytes last half a second.
std::string pcmFmt(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    const auto frame = static_cast<std::uint16_t>(channels * bits / 8);
    return chunk("fmt ", fmtBody(1, channels, rate, rate * frame, frame, bits));
}

// The outer size covers the "WAVE" mark and the chunks, but not "RIFF" or the size field itself,
// hence the 4.
std::string riff(std::string_view chunks) {
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" +
           std::string(chunks);
}

// The clip is kept beside the error, so that a test can also see what a refused file did to it.
struct Filled {
    AudioClip clip;
    std::string error;  // "" when filled
};

// Runs the registered filler on one file. The clip starts with marker values, "before" and -1,
// which no successful fill leaves behind; finding them afterwards proves that the filler wrote
// nothing.
Filled fill(const fs::path& file, std::string name = "audio/win") {
    registerEngineAssetKinds();
    const AssetFiller* filler = assetFiller(typeOf<AudioClip>());
    Filled out;
    out.clip.name = "before";
    out.clip.length = -1;
    // A missing registration then shows up as a readable mismatch in the caller's checks rather
    // than as a null dereference.
    if (!filler) {
        out.error = "no filler";
        return out;
    }
    // Fillers report an unusable file by throwing; the message becomes text the cases can compare.
    try {
        (*filler)(name, file, &out.clip);
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    return out;
}

TEST(AssetKinds, WavLengthIsDataSizeOverByteRate) {
    const std::string second16 = std::string(88200, '\0');  // 1 s of 44.1 kHz mono 16-bit
    // Data may come before fmt, so the length can't be worked out until both are found. In the
    // compressed case 22200 bytes at 11100 per second give 2 s, although rate times block size is
    // nowhere near 11100: the consistency rule for uncompressed sound must not be applied there.
    const struct {
        const char* label;
        std::string bytes;
        float length;
    } cases[] = {
        {"mono", riff(pcmFmt(1, 44100, 16) + chunk("data", second16)), 1.0f},
        {"stereo half second", riff(pcmFmt(2, 48000, 16) + chunk("data", std::string(96000, '\0'))),
         0.5f},
        {"odd chunk padded before fmt",
         riff(chunk("LIST", "abc") + pcmFmt(1, 44100, 16) + chunk("data", second16)), 1.0f},
        {"data before fmt", riff(chunk("data", second16) + pcmFmt(1, 44100, 16)), 1.0f},
        {"longer fmt (extensible)",
         riff(chunk("fmt ", fmtBody(0xFFFE, 1, 44100, 88200, 2, 16) + std::string(24, '\0')) +
              chunk("data", second16)),
         1.0f},
        {"compressed: byte rate is an average",
         riff(chunk("fmt ", fmtBody(2, 1, 22050, 11100, 512, 4) + le16(0)) +
              chunk("data", std::string(22200, '\0'))),
         2.0f},
        {"RIFF size that lies",
         "RIFF" + le32(0xFFFFFFFF) + "WAVE" + pcmFmt(1, 8000, 8) +
             chunk("data", std::string(4000, '\0')),
         0.5f},
        {"empty data", riff(pcmFmt(1, 44100, 16) + chunk("data", "")), 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testworld::ScratchFolder scratch;
        const Filled filled = fill(scratch.write("win.wav", c.bytes));
        EXPECT_EQ(filled.error, "");
        EXPECT_EQ(filled.clip.name, "audio/win");
        EXPECT_FLOAT_EQ(filled.clip.length, c.length);
    }
}

// Several headers break more than one rule, which pins the order of the checks: the cases with no
// channels and no sample rate also have a byte rate of 0, yet the earlier fault is the one named.
TEST(AssetKinds, BrokenWavIsAClearErrorAndFillsNothing) {
    const std::string fmt = pcmFmt(1, 44100, 16);
    // 108 bytes with its header, which is the count the unprintable id case expects to follow.
    const std::string data = chunk("data", std::string(100, '\0'));
    // riff() measures what it is really given, so in the cut-short cases the outer size is right
    // and just the inner chunk's claim is wrong. Two stray bytes, too few for a chunk header, are
    // passed over and the missing data chunk is reported instead.
    const struct {
        const char* label;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"empty", "", "not a WAV file: it is only 0 bytes long"},
        {"short", "RIFF", "not a WAV file: it is only 4 bytes long"},
        {"not RIFF", "OggS" + std::string(40, '\0'),
         "not a WAV file: it does not start with 'RIFF'"},
        {"other RIFF", "RIFF" + le32(4) + "AVI " + fmt,
         "not a WAV file: it is a RIFF file of another kind"},
        {"no fmt", riff(data), "not a WAV file: it has no fmt chunk"},
        {"no data", riff(fmt), "not a WAV file: it has no data chunk"},
        {"cut inside a chunk header", riff(fmt + "da"), "not a WAV file: it has no data chunk"},
        {"short fmt", riff(chunk("fmt ", std::string(14, '\x01')) + data),
         "not a WAV file: the fmt chunk is only 14 bytes long"},
        {"data cut short", riff(fmt + "data" + le32(1000000) + std::string(100, '\0')),
         "not a WAV file: the 'data' chunk claims 1000000 bytes but only 100 follow"},
        {"chunk size at the top of 32 bits", riff(fmt + "data" + le32(0xFFFFFFFF) + "abcd"),
         "not a WAV file: the 'data' chunk claims 4294967295 bytes but only 4 follow"},
        {"fmt running past the end", riff("fmt " + le32(40) + std::string(16, '\0')),
         "not a WAV file: the 'fmt ' chunk claims 40 bytes but only 16 follow"},
        {"unprintable chunk id", riff(std::string("\x01\x02\x03\x04", 4) + le32(999) + data),
         "not a WAV file: the chunk with the id 0x01020304 claims 999 bytes but only 108 follow"},
        {"no channels", riff(chunk("fmt ", fmtBody(1, 0, 44100, 0, 0, 16)) + data),
         "not a WAV file: it has 0 channels"},
        {"no sample rate", riff(chunk("fmt ", fmtBody(1, 1, 0, 0, 2, 16)) + data),
         "not a WAV file: its sample rate is 0"},
        {"no byte rate", riff(chunk("fmt ", fmtBody(2, 1, 22050, 0, 512, 4)) + data),
         "not a WAV file: its byte rate is 0"},
        {"byte rate that lies", riff(chunk("fmt ", fmtBody(1, 2, 44100, 1, 4, 16)) + data),
         "not a WAV file: its byte rate (1) is not its sample rate (44100) times its frame size "
         "(4)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testworld::ScratchFolder scratch;
        const Filled filled = fill(scratch.write("win.wav", c.bytes));
        EXPECT_EQ(filled.error, c.error);
        // The filler has to finish its checks before it writes the name or the length.
        EXPECT_EQ(filled.clip.name, "before");
        EXPECT_EQ(filled.clip.length, -1);
    }
}

TEST(AssetKinds, CompressedAudioLeavesTheLengthToTheBackendAndOtherFilesAreRefused) {
    testworld::ScratchFolder scratch;
    // The content is plain text, so these files pass on their extension alone, in either case.
    for (const char* file : {"music.ogg", "MUSIC.OGG", "song.mp3", "take.flac"}) {
        SCOPED_TRACE(file);
        const Filled filled = fill(scratch.write(file, "not decoded here"), "audio/music");
        EXPECT_EQ(filled.error, "");
        EXPECT_EQ(filled.clip.name, "audio/music");
        // 0 rather than the marker -1: the filler does write the length, as not yet known.
        EXPECT_EQ(filled.clip.length, 0);
    }
    const Filled picture = fill(scratch.write("logo.png", "PNG"), "textures/logo");
    EXPECT_EQ(picture.error,
              "not an audio file: audio clips are .wav, .ogg, .mp3 or .flac, not .png");
    EXPECT_EQ(picture.clip.name, "before");
}

// A type of this test's own, so that swapping its fillers leaves the audio clip's registration
// alone.
struct Tint {
    std::string asset;
    static void describe(TypeInfo<Tint>& t) { t.name("AssetKindsTestTint"); }
};

TEST(AssetKinds, RegistryGivesEachTypeItsLatestFillerAndKeepsOldOnesCallable) {
    registerEngineAssetKinds();
    const AssetFiller* clip = assetFiller(typeOf<AudioClip>());
    registerEngineAssetKinds();
    EXPECT_EQ(assetFiller(typeOf<AudioClip>()), clip);  // idempotent
    // Has to stay ahead of the registrations below, which outlast the statement that makes them.
    EXPECT_EQ(assetFiller(typeOf<Tint>()), nullptr);

    registerAssetKind(typeOf<Tint>(), [](const std::string& name, const fs::path&, void* record) {
        static_cast<Tint*>(record)->asset = "first " + name;
    });
    // This pointer is held across the next registration on purpose: replacing a filler must
    // neither move nor destroy the old one, or a caller still holding it would be left dangling.
    const AssetFiller* first = assetFiller(typeOf<Tint>());
    ASSERT_NE(first, nullptr);
    registerAssetKind(typeOf<Tint>(), [](const std::string& name, const fs::path&, void* record) {
        static_cast<Tint*>(record)->asset = "second " + name;
    });
    const AssetFiller* second = assetFiller(typeOf<Tint>());
    ASSERT_NE(second, nullptr);
    Tint tint;
    (*first)("a", "a.tint", &tint);
    EXPECT_EQ(tint.asset, "first a");
    (*second)("b", "b.tint", &tint);
    EXPECT_EQ(tint.asset, "second b");
}

// The index keeps what an asset filled, for every load over it: a later load does not read the
// file again (the index is the folder as it was scanned); a new scan reads it anew, and a file
// that could not be used is tried, and refused, on every load.
TEST(AssetKinds, FillsAreKeptPerIndexButNotFaults) {
    loadertest::registerTypes();
    testworld::ScratchFolder folder;
    // 88200 bytes make one second at this rate, so the data size alone sets the length a load
    // should report.
    const auto wav = [](std::size_t bytes) {
        return riff(pcmFmt(1, 44100, 16) + chunk("data", std::string(bytes, '\0')));
    };
    folder.write("scenes/S.scene.json",
                 R"({"objects": [{"components": [{"type": "Probe", "sound": {"asset": "audio/a"}},
                                                 {"type": "Probe", "sound": {"asset": "audio/b"}}]}]})");
    folder.write("assets/audio/a.wav", wav(88200));  // 1 s
    // Just the first four bytes of a header, so this asset is refused and accounts for the single
    // problem expected of a load.
    folder.write("assets/audio/b.wav", "RIFF");
    testworld::TestWorld w;
    struct Loaded {
        float a = -1;
        std::vector<Problem> problems;
    };
    // Scene and loader are new on each call, so a length that survives from one load to the next
    // can have been kept nowhere but in the index.
    const auto load = [&](const std::shared_ptr<const ContentIndex>& index) {
        engine::DetachedScene scene(w.engine());
        Loaded out;
        out.problems = SceneLoader(index).collectScene("S", scene);
        // A load that builds no object leaves a at -1, which fails the length checks instead of
        // crashing.
        if (!scene.roots().empty()) {
            if (const auto* probe = scene.roots()[0]->getComponent<loadertest::Probe>())
                out.a = probe->sound.length;
        }
        return out;
    };
    const auto index = std::make_shared<const ContentIndex>(ContentIndex::scan(folder.path()));
    const Loaded first = load(index);
    EXPECT_NEAR(first.a, 1.0f, 1e-4f);
    ASSERT_EQ(first.problems.size(), 1u);

    // The same path now holds different content, which tells a kept length (1 s) from a fresh read
    // (0.5 s).
    folder.write("assets/audio/a.wav", wav(44100));  // now half a second
    const Loaded again = load(index);
    EXPECT_NEAR(again.a, 1.0f, 1e-4f);  // kept
    ASSERT_EQ(again.problems.size(), 1u);
    // The fault comes back in the same words although the good asset beside it was not read again.
    EXPECT_EQ(again.problems[0].text(), first.problems[0].text());

    const Loaded rescanned =
        load(std::make_shared<const ContentIndex>(ContentIndex::scan(folder.path())));
    EXPECT_NEAR(rescanned.a, 0.5f, 1e-4f);
    // The copy still knows where the files are but starts without fills, so it reads the
    // half-second file while the index it came from would go on giving 1 s.
    const Loaded copied = load(std::make_shared<const ContentIndex>(*index));
    EXPECT_NEAR(copied.a, 0.5f, 1e-4f);  // a copy keeps nothing of the original's
}

}  // namespace
}  // namespace engine::content
