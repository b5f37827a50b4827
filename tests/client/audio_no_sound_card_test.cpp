// Without a sound card the game plays silent and says so once, through the reason the backend
// gives: ALSA's own probe lines must not reach stderr, where they look like faults.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "client/audio/mixer_audio_backend.h"
#include "platform/content/content_index.h"
#include "scoped_env.h"

namespace {

using testworld::ScopedEnv;

TEST(AudioWithoutASoundCard, OpeningFailsWithOneReasonAndAlsaStaysQuiet) {
    ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    ScopedEnv device("AUDIODEV", std::nullopt);
    auto content = std::make_shared<const engine::content::ContentIndex>(
        engine::content::ContentIndex::scan(OUTRIDER_REPOSITORY_CONTENT));
    std::string why;
    testing::internal::CaptureStderr();
    std::unique_ptr<client::MixerAudioBackend> backend =
        client::MixerAudioBackend::open(content, &why);
    const std::string printed = testing::internal::GetCapturedStderr();
    if (backend) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(why.rfind("no audio device: ", 0), 0u) << why;
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

}  // namespace
