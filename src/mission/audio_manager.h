#pragma once
// AudioManager: plays the short cue sounds of the mission flow (button click, objective
// done, level won, failure, pause popup) as one-shots on one audio source, so cues overlap
// and never cut each other or the music off.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"

namespace outrider {

class AudioManager : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> SoundSource;  // plays every cue as a one-shot
    engine::Ref<engine::AudioSource> MusicSource;  // background music, played by its own settings
    engine::AudioClip Click;                       // button click
    engine::AudioClip Win;                         // last objective completed
    engine::AudioClip Lose;        // failure reported from outside the level manager
    engine::AudioClip popUpSound;  // pause popup opened
    engine::AudioClip TaskSound;   // an objective other than the last completed
    engine::AudioClip correct;     // not played by the mission flow
    engine::AudioClip wrong;       // not played by the mission flow
    engine::AudioClip Tick;        // each of the clock's last ten seconds

    // Plays `ac` once on SoundSource. An unassigned clip (or no SoundSource) plays nothing.
    void PlaySound(const engine::AudioClip& ac);

    static void describe(engine::TypeInfo<AudioManager>& t);
};

}  // namespace outrider
