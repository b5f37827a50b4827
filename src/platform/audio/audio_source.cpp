/*
 * Turns a source's play and stop requests into voices of the Audio service, looked up from the
 * engine on each call. The source itself remembers only `clipVoice_`, the id of the voice last
 * started by `play`; one-shots are known to the service alone. Enabling and disabling drive
 * playback and listener registration through the same service.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace engine {

void AudioSource::describe(TypeInfo<AudioSource>& t) {
    t.name("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop);
}

// Used where something is about to play, so a missing service is worth a warning, given once per
// source. The stopping and query methods look the service up directly and stay quiet without it.
Audio* AudioSource::audio(const char* operation) {
    Audio* a = engine().findService<Audio>();
    if (!a && !warnedNoService_) {
        warnedNoService_ = true;
        engine().log().warning(std::string("audio: ") + operation + " on '" + name() +
                               "' plays nothing: the engine has no Audio service");
    }
    return a;
}

bool AudioSource::canPlay(const char* operation) {
    if (isActiveAndEnabled()) return true;
    engine().log().warning(std::string("audio: ") + operation + " on '" + name() +
                           "' refused: the source is disabled or its object inactive");
    return false;
}

void AudioSource::play() {
    if (!canPlay("play")) return;
    if (!clip.assigned()) {  // nothing to play, as with no clip set in the scene
        // Playing with no clip still ends the clip voice started earlier, but leaves one-shots
        // alone.
        stopClip();
        return;
    }
    if (Audio* a = audio("play")) {
        // The old voice goes first, because its id is overwritten on the next line and a looping
        // one could then no longer be stopped by id.
        a->stop(clipVoice_);
        clipVoice_ = a->start(*this, clip, 1.f, false);
    }
}

void AudioSource::stopClip() {
    if (Audio* a = engine().findService<Audio>()) a->stop(clipVoice_);
    clipVoice_ = {};
}

void AudioSource::stop() {
    // The id can be cleared up front because `stopAll` finds voices by their source, the clip's
    // voice among them.
    clipVoice_ = {};
    if (Audio* a = engine().findService<Audio>()) a->stopAll(*this);
}

bool AudioSource::isPlaying() const {
    const Audio* a = engine().findService<Audio>();
    // After a clip has run out, `clipVoice_` still holds its old id; the service no longer knows
    // it, so the answer is false.
    return a && a->isPlaying(clipVoice_);
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!oneShot.assigned()) {
        engine().log().warning("audio: playOneShot on '" + name() + "' without a clip");
        return;
    }
    if (!canPlay("playOneShot")) return;
    // The returned id is dropped, so a one-shot ends by its length or together with everything
    // else on the source.
    if (Audio* a = audio("playOneShot")) a->start(*this, oneShot, volumeScale, true);
}

std::size_t AudioSource::voiceCount() const {
    const Audio* a = engine().findService<Audio>();
    return a ? a->voiceCount(*this) : 0;
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    // Ends one-shots as well as the clip, so nothing sounds on from a source that is no longer
    // live.
    stop();
}

void AudioListener::onEnable() {
    // Registers again on each enable, which makes this listener the newest.
    if (Audio* a = engine().findService<Audio>()) a->listenerEnabled(*this);
}

void AudioListener::onDisable() {
    if (Audio* a = engine().findService<Audio>()) a->listenerDisabled(*this);
}

}  // namespace engine
