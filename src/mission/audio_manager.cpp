#include "mission/audio_manager.h"

namespace outrider {

void AudioManager::PlaySound(const engine::AudioClip& ac) {
    if (!ac.assigned()) return;
    if (engine::AudioSource* source = SoundSource.get()) source->playOneShot(ac);
}

void AudioManager::describe(engine::TypeInfo<AudioManager>& t) {
    // PlaySound takes a clip, which is not a by-name argument kind: it is called from code.
    t.name("AudioManager")
        .field("SoundSource", &AudioManager::SoundSource)
        .field("MusicSource", &AudioManager::MusicSource)
        .field("Click", &AudioManager::Click)
        .field("Win", &AudioManager::Win)
        .field("Lose", &AudioManager::Lose)
        .field("popUpSound", &AudioManager::popUpSound)
        .field("TaskSound", &AudioManager::TaskSound)
        .field("correct", &AudioManager::correct)
        .field("wrong", &AudioManager::wrong)
        .field("Tick", &AudioManager::Tick);
}

}  // namespace outrider
