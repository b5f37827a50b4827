/*
 * Plays clips from the repository's content through the mixer backend on SDL's dummy audio driver
 * and checks what happens to the channels that carry them. The content index is scanned once for
 * the suite and shared with the backend that each test opens for itself. A test starts voices by
 * id, then reads back playing state, channel volume and log lines. Volumes are compared on
 * SDL_mixer's scale, where 128 is full.
 */
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "client/audio/mixer_audio_backend.h"
#include "platform/content/content_index.h"
#include "platform/content/wav_header.h"
#include "platform/core/log.h"

namespace {

using engine::VoiceEnd;
using engine::VoiceId;

// The real clips of the game, played on SDL's dummy device: no sound card needed.
class MixerAudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The last argument overwrites a driver already set in the environment, so a machine's own
        // setting cannot send these tests to a real device. It has to happen before the first
        // backend opens.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        content = std::make_shared<const engine::content::ContentIndex>(
            engine::content::ContentIndex::scan(OUTRIDER_REPOSITORY_CONTENT));
    }
    // A static member would otherwise hold the index until the program exits.
    static void TearDownTestSuite() { content.reset(); }

    // A failed open is recorded with its reason but does not stop the test, because ADD_FAILURE is
    // not fatal. The caller gets a null pointer, so each test asserts the result before using it.
    std::unique_ptr<client::MixerAudioBackend> open(client::MixerAudioOptions options = {}) {
        std::string why;
        auto b = client::MixerAudioBackend::open(content, &why, options);
        if (!b) ADD_FAILURE() << "no audio device: " << why;
        // The backend is given the fixture's own log by address. The log outlives it, since each
        // backend is a local of a test body.
        if (b) b->setLog(&log);
        return b;
    }
    // Looping is the default so that a voice cannot run out while a test is still asking about it.
    static engine::VoiceStart voice(std::uint32_t id, std::string clip, bool loop = true,
                                    float volume = 1.f) {
        engine::VoiceStart v;
        v.id = VoiceId{id};
        v.clip = std::move(clip);
        v.sourceName = "Speaker";
        v.loop = loop;
        v.volume = volume;
        return v;
    }

    static inline std::shared_ptr<const engine::content::ContentIndex> content;
    engine::Log log;
};

TEST_F(MixerAudioTest, ClipLengthIsTheWavFilesLength) {
    auto audio = open();
    ASSERT_TRUE(audio);
    for (const char* name : {"audio/click", "audio/win"}) {
        const auto* entry = content->asset(name);
        ASSERT_TRUE(entry) << name;
        const auto length = audio->clipLength(name);
        ASSERT_TRUE(length) << name;
        // The two lengths are worked out separately, so they may differ by up to 2 ms.
        EXPECT_NEAR(*length, engine::content::wavLength(entry->path), 0.002) << name;
    }
}

TEST_F(MixerAudioTest, AVoiceStartsAtItsVolumeChangesAndStops) {
    auto audio = open();
    ASSERT_TRUE(audio);
    audio->startVoice(voice(1, "audio/win", true, 0.5f));
    EXPECT_TRUE(audio->isPlaying(VoiceId{1}));
    // 0.5 of 128 is 64; the update to 0.25 below gives 32.
    EXPECT_EQ(audio->channelVolume(VoiceId{1}), 64);
    audio->updateVoice(VoiceId{1}, 0.25f, glm::vec3(0));
    EXPECT_EQ(audio->channelVolume(VoiceId{1}), 32);
    audio->updateVoice(VoiceId{1}, 3.f, glm::vec3(0));  // loud one-shots are capped
    EXPECT_EQ(audio->channelVolume(VoiceId{1}), 128);
    audio->stopVoice(VoiceId{1}, VoiceEnd::Stopped);
    EXPECT_FALSE(audio->isPlaying(VoiceId{1}));
    EXPECT_EQ(audio->busyChannels(), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MixerAudioTest, AMissingClipIsOneLineAndNoVoice) {
    auto audio = open();
    ASSERT_TRUE(audio);
    audio->startVoice(voice(1, "audio/nope"));
    // The second start and the length query below fail for the same asset, yet the log must still
    // hold a single line.
    audio->startVoice(voice(2, "audio/nope"));
    EXPECT_FALSE(audio->isPlaying(VoiceId{1}));
    EXPECT_FALSE(audio->clipLength("audio/nope"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text,
              "audio: cannot play 'audio/nope': there is no asset 'audio/nope'");
}

TEST_F(MixerAudioTest, WhenEveryChannelIsBusyTheNewVoiceIsDropped) {
    client::MixerAudioOptions options;
    options.channels = 2;
    auto audio = open(options);
    ASSERT_TRUE(audio);
    for (std::uint32_t id = 1; id <= 3; ++id) audio->startVoice(voice(id, "audio/win"));
    EXPECT_TRUE(audio->isPlaying(VoiceId{1}));
    EXPECT_TRUE(audio->isPlaying(VoiceId{2}));
    EXPECT_FALSE(audio->isPlaying(VoiceId{3}));
    EXPECT_TRUE(
        log.contains("audio: all 2 channels are busy; 'audio/win' from 'Speaker' was dropped"));
    // A channel freed by a stop takes the next voice.
    audio->stopVoice(VoiceId{1}, VoiceEnd::Stopped);
    audio->startVoice(voice(4, "audio/win"));
    EXPECT_TRUE(audio->isPlaying(VoiceId{4}));
}

// The game reports a voice finished a little after the device ran out of it; by then its
// channel may carry another voice, which must go on.
TEST_F(MixerAudioTest, EndingAVoiceThatRanOutLeavesItsChannelsNextVoiceAlone) {
    client::MixerAudioOptions options;
    // One channel forces the second voice onto the channel the click has just left.
    options.channels = 1;
    auto audio = open(options);
    ASSERT_TRUE(audio);
    audio->startVoice(voice(1, "audio/click", /*loop=*/false));
    // The wait ends as soon as the click does; five seconds is the limit if it never ends. The
    // steady clock is unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio->isPlaying(VoiceId{1}) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(audio->isPlaying(VoiceId{1})) << "the click never ended";
    audio->startVoice(voice(2, "audio/win"));
    // The late stop names voice 1, whose old channel now carries voice 2. Stopping by remembered
    // channel alone would silence the wrong voice.
    audio->stopVoice(VoiceId{1}, VoiceEnd::Finished);
    EXPECT_TRUE(audio->isPlaying(VoiceId{2}));
}

TEST_F(MixerAudioTest, PositionalVoicesFadeWithTheListenersDistance) {
    client::MixerAudioOptions options;
    options.positional = true;
    auto audio = open(options);
    ASSERT_TRUE(audio);
    audio->startVoice(voice(1, "audio/win"));
    EXPECT_EQ(audio->channelVolume(VoiceId{1}), 128);  // no listener yet: as given
    audio->setListener(glm::vec3(0, 0, 40), glm::quat(1, 0, 0, 0));
    // 128 * 4 / 40 is 12.8, so 13 shows that the volume is rounded, not cut down to 12.
    EXPECT_EQ(audio->channelVolume(VoiceId{1}), 13);  // 4 m / 40 m of 128
    // At 1 m the listener is inside the 4 m where gain stays full. Moving the listener is enough
    // to change the volume; the voice itself gets no update.
    audio->setListener(glm::vec3(0, 0, 1), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(audio->channelVolume(VoiceId{1}), 128);
}

}  // namespace
