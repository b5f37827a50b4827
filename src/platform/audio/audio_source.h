#pragma once
// Components that make and hear sound.
//
// AudioSource plays its own `clip` (play, stop, isPlaying) and any number of one-shots
// (playOneShot) that overlap each other and the clip. It needs the engine's Audio service
// (audio.h); without one it plays nothing and says so once.
//
// - A source plays only while it is live (enabled, object active): a play or one-shot on a
//   disabled source is refused with a warning line.
// - With `playOnAwake`, the clip starts each time the source becomes live.
// - When the source stops being live (disabled, object deactivated or removed) everything it
//   plays stops.
// - `play` restarts the clip if it is playing; `stop` stops the clip and the one-shots.
// - `isPlaying` is about the clip started by `play` only; one-shots are fire-and-forget
//   (`voiceCount` counts everything).
// - `volume` and `mute` may change while voices play (the change is heard from the end of the
//   frame); `pitch` and `loop` are read when a voice starts.
//
// AudioListener marks where the player hears from (usually the camera). The one enabled last
// that is still live is the listener.
#include <cstddef>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"

namespace engine {

class Audio;

class AudioSource : public Behaviour {
public:
    AudioClip clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; a voice lasts length / |pitch|
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;  // voices go on, silently

    void play();
    void stop();
    bool isPlaying() const;
    // Plays `oneShot` once at `volume * volumeScale`, without touching the clip or other
    // one-shots. An unassigned clip is a warning and plays nothing.
    void playOneShot(const AudioClip& oneShot, float volumeScale = 1.f);
    // Voices this source plays now: its clip and its one-shots.
    std::size_t voiceCount() const;

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeInfo<AudioSource>& t);

private:
    Audio* audio(const char* operation);
    bool canPlay(const char* operation);
    void stopClip();

    VoiceId clipVoice_;
    bool warnedNoService_ = false;
};

class AudioListener : public Behaviour {
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
