#pragma once
// The sound device: the engine's voices played through SDL2_mixer.
//
// Clips are content assets found by name in the content index ("audio/click" is
// assets/audio/click.wav), decoded once into the device's format on first use and kept until
// the backend goes. A name that is not an asset, or a file that does not decode, is one
// warning line per clip; its voices play nothing and `clipLength` does not know it.
//
// Each voice plays on a mixer channel of its own (`MixerAudioOptions::channels` of them).
// When every channel is busy the new voice is dropped with one warning line; the game goes
// on. Volume 0..1 is the channel's volume (louder one-shots are capped at full). Looping
// voices loop until stopped. SDL2_mixer cannot change pitch: voices play at pitch 1 (their
// length, which the engine keeps, is still divided by the pitch).
//
// Position: with `positional`, a voice is attenuated and panned from the listener's pose
// (stereo_mix.h), updated when the voice moves and every frame the listener is given. It is
// off by default because every source the game has today is a screen sound (button clicks,
// popups, music) standing at the world's origin, which must not fade as the player travels.
//
// One backend at a time (SDL_mixer's device is global), main thread only. Lines go to the
// engine's log once `setLog` has given one, to stderr before that.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/audio/stereo_mix.h"
#include "platform/audio/audio_backend.h"
#include "platform/core/log.h"

struct Mix_Chunk;

namespace engine::content {
class ContentIndex;
}

namespace client {

struct MixerAudioOptions {
    int channels = 32;        // voices that can sound at once
    bool positional = false;  // see the top of this file
    SpatialSettings spatial;
};

class MixerAudioBackend final : public engine::AudioBackend {
public:
    // Opens the default audio device at 44.1 kHz, stereo. Null, with `why` set, when there is
    // no audio device (the game then runs silent). `content` finds the clips.
    static std::unique_ptr<MixerAudioBackend> open(
        std::shared_ptr<const engine::content::ContentIndex> content, std::string* why = nullptr,
        MixerAudioOptions options = {});
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    // Where lines go from now on (null: stderr). The log must outlive the backend or be
    // replaced first.
    void setLog(engine::Log* log) { log_ = log; }

    void startVoice(const engine::VoiceStart& voice) override;
    void stopVoice(engine::VoiceId id, engine::VoiceEnd why) override;
    void updateVoice(engine::VoiceId id, float volume, glm::vec3 position) override;
    void setListener(glm::vec3 position, glm::quat rotation) override;
    std::optional<float> clipLength(std::string_view clip) const override;

    // What the device does now (tests and the developer overlay).
    bool isPlaying(engine::VoiceId id) const;
    int channelCount() const { return static_cast<int>(channels_.size()); }
    int busyChannels() const;
    // The mixer volume (0..128) a voice's channel was last given; -1 when it is not playing.
    int channelVolume(engine::VoiceId id) const;

private:
    struct Clip {
        Mix_Chunk* chunk = nullptr;  // null: cannot be played (already reported)
        float seconds = 0;
    };
    struct Channel {
        engine::VoiceId voice;
        float volume = 1;
        glm::vec3 position{0.f};
        int mixerVolume = 0;
    };

    MixerAudioBackend(std::shared_ptr<const engine::content::ContentIndex> content,
                      MixerAudioOptions options);
    const Clip& clip(std::string_view name) const;
    int channelOf(engine::VoiceId id) const;
    int freeChannel() const;
    void applyMix(int channel);
    void say(engine::LogLevel level, const std::string& text) const;

    std::shared_ptr<const engine::content::ContentIndex> content_;
    MixerAudioOptions options_;
    engine::Log* log_ = nullptr;
    mutable std::map<std::string, Clip, std::less<>> clips_;
    std::vector<Channel> channels_;
    std::optional<ListenerPose> listener_;
    float bytesPerSecond_ = 0;  // of decoded chunks, in the device's format
};

}  // namespace client
