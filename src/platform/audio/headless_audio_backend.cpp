/*
 * Keeps voices in memory in place of sounding them. A start appends an entry to played_; stops and
 * updates find that entry by id and change it in place, and the queries read the same list.
 * Stopping removes nothing, so playCount includes ended voices while playing() filters them out.
 */
#include "platform/audio/headless_audio_backend.h"

#include <algorithm>
#include <string>

namespace engine {

void HeadlessAudioBackend::startVoice(const VoiceStart& voice) {
    PlayedVoice p;
    p.start = voice;
    p.volume = voice.volume;
    p.position = voice.position;
    played_.push_back(std::move(p));
}

// The pointer goes into played_'s storage, so a later startVoice may reallocate and leave it
// dangling. For an id started twice, the newer entry is found.
PlayedVoice* HeadlessAudioBackend::findMutable(VoiceId id) {
    // Recent voices are the ones asked about; search from the back.
    for (auto it = played_.rbegin(); it != played_.rend(); ++it)
        if (it->start.id == id) return &*it;
    return nullptr;
}

const PlayedVoice* HeadlessAudioBackend::find(VoiceId id) const {
    return const_cast<HeadlessAudioBackend*>(this)->findMutable(id);
}

void HeadlessAudioBackend::stopVoice(VoiceId id, VoiceEnd why) {
    // Only the first stop counts: a second one must not overwrite the recorded reason. An unknown
    // id is ignored.
    if (PlayedVoice* p = findMutable(id); p && p->playing) {
        p->playing = false;
        p->end = why;
    }
}

void HeadlessAudioBackend::updateVoice(VoiceId id, float volume, glm::vec3 position) {
    // Unlike a stop, an update also reaches a voice that has already ended.
    if (PlayedVoice* p = findMutable(id)) {
        p->volume = volume;
        p->position = position;
    }
}

void HeadlessAudioBackend::setListener(glm::vec3 position, glm::quat) {
    hasListener_ = true;
    listenerPosition_ = position;
}

void HeadlessAudioBackend::setClipLength(std::string_view clip, float seconds) {
    lengths_[std::string(clip)] = seconds;
}

std::optional<float> HeadlessAudioBackend::clipLength(std::string_view clip) const {
    auto it = lengths_.find(std::string(clip));
    if (it == lengths_.end()) return std::nullopt;
    return it->second;
}

std::size_t HeadlessAudioBackend::playCount(std::string_view clip) const {
    return static_cast<std::size_t>(
        std::count_if(played_.begin(), played_.end(),
                      [&](const PlayedVoice& p) { return p.start.clip == clip; }));
}

std::vector<const PlayedVoice*> HeadlessAudioBackend::playing() const {
    std::vector<const PlayedVoice*> out;
    for (const PlayedVoice& p : played_)
        if (p.playing) out.push_back(&p);
    return out;
}

}  // namespace engine
