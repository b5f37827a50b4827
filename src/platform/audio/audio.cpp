/*
 * Keeps the list of playing voices and drives the backend from it. `start` works out when a voice
 * will end and adds it; `stop`, `stopAll` and `endFrame` tell the backend before dropping it. Each
 * entry remembers the volume and position last sent, so `endFrame` passes on only changes.
 * Listeners are held in the order they were enabled, and the newest live one supplies the pose.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/headless_audio_backend.h"
#include "platform/core/engine.h"

namespace engine {

namespace {
// No clock value reaches infinity, so the time check in `endFrame` never ends such a voice.
constexpr double kForever = std::numeric_limits<double>::infinity();

// What a voice plays at: the source's volume (0..1) times the voice's scale, 0 when muted.
float effectiveVolume(const AudioSource& s, float scale) {
    // Written as `!(x > 0)` so that NaN counts as silence too. Only the source's volume is capped:
    // volume 1.5 with scale 2 gives 1 * 2 = 2.
    if (s.mute || !(s.volume > 0) || !(scale > 0)) return 0.f;
    return std::min(s.volume, 1.f) * scale;
}
}  // namespace

Audio::Audio(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>()) {}

Audio::~Audio() {
    stopEverything();
}

void Audio::stopEverything() {
    // Clearing the list afterwards means a `shutdown` followed by the destructor stops each voice
    // once.
    for (const Voice& v : voices_) backend_->stopVoice(v.id, VoiceEnd::Stopped);
    voices_.clear();
}

float Audio::lengthOf(const AudioClip& clip, Log& log) {
    if (clip.length > 0) return clip.length;
    if (auto known = backend_->clipLength(clip.name); known && *known > 0) return *known;
    // `insert` reports true only for a name not yet in the set, which limits the warning to one
    // per clip name.
    if (warnedLengths_.insert(clip.name).second)
        log.warning("audio: clip '" + clip.name + "' has no known length; its voices end at once");
    return 0.f;
}

VoiceId Audio::start(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) {
    if (!clip.assigned()) return {};
    Engine& engine = source.engine();
    const double now = engine.time().unscaledTime();
    const float length = lengthOf(clip, engine.log());
    const bool loop = source.loop && !oneShot;
    const double speed = std::abs(static_cast<double>(source.pitch));
    // A 3 second clip at pitch 1.5 started at time 10 ends at 10 + 3 / 1.5 = 12, and pitch -1.5
    // gives the same. Pitch 0 takes the first branch, which also avoids dividing by zero.
    const double endsAt = loop || !(speed > 0) ? kForever : now + length / speed;

    // Counting starts at 1 because 0 means no voice.
    const VoiceId id{nextVoice_++};
    const float volume = effectiveVolume(source, volumeScale);
    const glm::vec3 position = source.transform().position();
    voices_.push_back(
        {id, Ref<AudioSource>(source), endsAt, volumeScale, volume, position, oneShot});

    VoiceStart s;
    s.id = id;
    s.clip = clip.name;
    s.sourceName = source.name();
    s.volume = volume;
    s.pitch = source.pitch;
    s.loop = loop;
    s.oneShot = oneShot;
    s.position = position;
    s.frame = engine.time().frameCount();
    s.time = now;
    backend_->startVoice(s);
    return id;
}

void Audio::stop(VoiceId id) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
    // A null id or that of an ended voice matches nothing, so callers may pass an old id without
    // checking it.
    if (it == voices_.end()) return;
    backend_->stopVoice(id, VoiceEnd::Stopped);
    voices_.erase(it);
}

void Audio::stopAll(const AudioSource& source) {
    const ObjectId sid = source.id();
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.source.id() != sid) return false;
        backend_->stopVoice(v.id, VoiceEnd::Stopped);
        return true;
    });
}

bool Audio::isPlaying(VoiceId id) const {
    return id &&
           std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
}

std::size_t Audio::voiceCount(const AudioSource& source) const {
    const ObjectId sid = source.id();
    return static_cast<std::size_t>(std::count_if(
        voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source.id() == sid; }));
}

void Audio::listenerEnabled(const AudioListener& listener) {
    // Removing the listener first prevents duplicates and moves one enabled again to the back, the
    // place of the newest.
    listenerDisabled(listener);
    listeners_.emplace_back(listener);
}

void Audio::listenerDisabled(const AudioListener& listener) {
    const ObjectId lid = listener.id();
    // References whose listener has gone are swept out here as well.
    std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return r.id() == lid || !r; });
}

void Audio::endFrame(Engine& engine) {
    const double now = engine.time().unscaledTime();
    std::erase_if(voices_, [&](Voice& v) {
        const AudioSource* s = v.source.get();
        // Must come before the volume and position are read, since both need a living source.
        if (!s) {
            backend_->stopVoice(v.id, VoiceEnd::Stopped);
            return true;
        }
        // The tolerance keeps rounding from holding a voice one frame too long. A voice of length
        // 0 has `endsAt` equal to its start time and ends at the first check.
        if (now + kTimeEpsilon >= v.endsAt) {
            backend_->stopVoice(v.id, VoiceEnd::Finished);
            return true;
        }
        const float volume = effectiveVolume(*s, v.volumeScale);
        const glm::vec3 position = s->transform().position();
        if (volume != v.volume || position != v.position) {
            v.volume = volume;
            v.position = position;
            backend_->updateVoice(v.id, volume, position);
        }
        return false;
    });
    // Walks from newest to oldest and stops at the first live listener; with none, the backend
    // gets no new pose.
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
        if (const AudioListener* l = it->get(); l && l->isActiveAndEnabled()) {
            backend_->setListener(l->transform().position(), l->transform().rotation());
            break;
        }
    }
}

void Audio::shutdown(Engine&) {
    stopEverything();
}

void registerAudioTypes(TypeRegistry& registry) {
    registry.add<AudioClip>();
    registry.add<AudioSource>();
    registry.add<AudioListener>();
}

void registerAudioTypes() {
    registerAudioTypes(TypeRegistry::global());
}

}  // namespace engine
