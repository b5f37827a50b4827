#pragma once
// The backend of headless runs and tests: it makes no sound and writes nothing anywhere; it
// keeps a record of every voice that started, in order, with what it was asked and how it
// ended, and the voices playing now. Tests read what a player would have heard from it.
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace engine {

struct PlayedVoice {
    VoiceStart start;
    float volume = 1;         // the latest volume (updates included)
    glm::vec3 position{0.f};  // the latest position
    bool playing = true;
    VoiceEnd end = VoiceEnd::Finished;  // how it ended, once it is not playing
};

class HeadlessAudioBackend final : public AudioBackend {
public:
    void startVoice(const VoiceStart& voice) override;
    void stopVoice(VoiceId id, VoiceEnd why) override;
    void updateVoice(VoiceId id, float volume, glm::vec3 position) override;
    void setListener(glm::vec3 position, glm::quat rotation) override;
    std::optional<float> clipLength(std::string_view clip) const override;

    // Lengths this backend reports for clips that do not carry their own.
    void setClipLength(std::string_view clip, float seconds);

    // Every voice that started, oldest first.
    const std::vector<PlayedVoice>& played() const { return played_; }
    // How many voices of `clip` started (one-shots or not).
    std::size_t playCount(std::string_view clip) const;
    // Voices that have started and not ended, oldest first.
    std::vector<const PlayedVoice*> playing() const;
    const PlayedVoice* find(VoiceId id) const;
    void clear() { played_.clear(); }

    bool hasListener() const { return hasListener_; }
    glm::vec3 listenerPosition() const { return listenerPosition_; }

private:
    PlayedVoice* findMutable(VoiceId id);

    std::vector<PlayedVoice> played_;
    std::unordered_map<std::string, float> lengths_;
    bool hasListener_ = false;
    glm::vec3 listenerPosition_{0.f};
};

}  // namespace engine
