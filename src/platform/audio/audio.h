#pragma once
// The Audio service: owns the backend, knows every voice that plays, and ends them.
//
// A voice is one sound on one AudioSource: the source's clip or a one-shot. Audio plays in
// real time, so a voice's length is counted in unscaled seconds: pausing the game with a
// tiny time scale does not stretch a sound. Its length is `length / |pitch|`, where `length`
// is the clip's own when it carries one, else the backend's (`clipLength`); a clip whose
// length nobody knows gets a warning line (once per clip) and ends at the end of the frame.
// Looping voices, and voices at pitch 0, last until stopped.
//
// At the end of each frame (`endFrame`, after removals) the service ends voices whose time
// is up and voices whose source has gone, passes volume, mute and position changes of the
// sources to the backend, and gives it the listener's pose. Sources stop their own voices
// when they stop being live, so a removed source falls silent in the frame it goes.
//
// Wiring: `engine.addService<engine::Audio>()` (headless) or
// `engine.addService<engine::Audio>(std::make_unique<MyBackend>(...))`, and
// `registerAudioTypes()` once, before scene files are read.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/service.h"

namespace engine {

class Log;
class TypeRegistry;

class Audio final : public Service {
public:
    // Null: a HeadlessAudioBackend.
    explicit Audio(std::unique_ptr<AudioBackend> backend = nullptr);
    ~Audio() override;  // every voice still playing is stopped
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    AudioBackend& backend() const { return *backend_; }
    // The backend as its own type (the headless recorder in tests); null when it is another.
    template <class B>
    B* backendAs() const {
        return dynamic_cast<B*>(backend_.get());
    }

    // Voices, for AudioSource. `start` returns a null id when nothing could start.
    VoiceId start(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot);
    void stop(VoiceId id);
    void stopAll(const AudioSource& source);
    bool isPlaying(VoiceId id) const;
    std::size_t voiceCount() const { return voices_.size(); }
    std::size_t voiceCount(const AudioSource& source) const;

    // For AudioListener.
    void listenerEnabled(const AudioListener& listener);
    void listenerDisabled(const AudioListener& listener);

    void endFrame(Engine& engine) override;
    void shutdown(Engine& engine) override;

private:
    struct Voice {
        VoiceId id;
        Ref<AudioSource> source;
        double endsAt;       // unscaled time; infinity for loops
        float volumeScale;   // 1 for the clip, the one-shot's scale otherwise
        float volume;        // as last given to the backend
        glm::vec3 position;  // as last given to the backend
        bool oneShot;
    };
    float lengthOf(const AudioClip& clip, Log& log);
    void stopEverything();

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    std::vector<Ref<AudioListener>> listeners_;  // oldest first
    std::unordered_set<std::string> warnedLengths_;
    std::uint32_t nextVoice_ = 1;
};

// Makes AudioSource, AudioListener and the AudioClip record findable by name.
void registerAudioTypes(TypeRegistry& registry);
void registerAudioTypes();

}  // namespace engine
