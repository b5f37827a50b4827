#pragma once
// What the Audio service asks of the thing that makes sound: start a voice, change its volume
// and position while it plays, stop it, and where the listener is. The device backend
// (SDL2_mixer, in the client) and the headless recorder (headless_audio_backend.h) implement
// it. The service decides when voices end; a backend only carries it out.
//
// Main thread only. Every call names a voice by the id the service gave it; ids are never
// reused within one service.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct VoiceId {
    std::uint32_t value = 0;  // 0: no voice
    explicit operator bool() const { return value != 0; }
    friend bool operator==(VoiceId, VoiceId) = default;
};

// One sound starting on a source: its own clip (play) or a one-shot.
struct VoiceStart {
    VoiceId id;
    std::string clip;        // the clip's content name
    std::string sourceName;  // the name of the source's object
    float volume = 1;        // what to play it at, 0..1 and over for loud one-shots; 0 when muted
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    glm::vec3 position{0.f};  // the source's world position
    std::uint64_t frame = 0;  // the frame it started in
    double time = 0;          // unscaled seconds since the engine started
};

enum class VoiceEnd { Finished, Stopped };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void startVoice(const VoiceStart& voice) = 0;
    // Finished: its length has passed (a device may have stopped it already). Stopped: cut
    // short by the game, or its source went away.
    virtual void stopVoice(VoiceId id, VoiceEnd why) = 0;
    // The source's volume, mute or position changed while the voice plays.
    virtual void updateVoice(VoiceId, float /*volume*/, glm::vec3 /*position*/) {}
    // The active listener's pose, once per frame while there is one.
    virtual void setListener(glm::vec3 /*position*/, glm::quat /*rotation*/) {}
    // The length of a clip at pitch 1, when the backend knows it.
    virtual std::optional<float> clipLength(std::string_view /*clip*/) const {
        return std::nullopt;
    }
};

}  // namespace engine
