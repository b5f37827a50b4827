/*
 * Plays the engine's voices on SDL_mixer channels. open() starts the device and builds the
 * backend; startVoice() then loads or reuses a decoded clip, claims an idle channel and records
 * the voice in the slot with the same index. Later calls find that slot by voice id, and
 * applyMix() turns its stored volume and position into channel settings. A voice that runs out
 * leaves its id in the slot, so callers also ask the mixer whether the channel is still playing.
 */
#include "client/audio/mixer_audio_backend.h"

#include <cstdio>

#include <SDL.h>
#include <SDL_mixer.h>

#include "client/audio/quiet_alsa.h"
#include "platform/content/content_index.h"

namespace client {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSamples = 1024;  // about 23 ms: short enough for clicks to feel immediate

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(
    std::shared_ptr<const engine::content::ContentIndex> content, std::string* why,
    MixerAudioOptions options) {
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(std::string("no audio device: ") + SDL_GetError());
    bool opened = false;
    {
        // Without a sound card ALSA would print its probe's eight lines; SDL's error says it.
        QuietAlsa quiet;
        opened = Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSamples) == 0;
    }
    if (!opened) {
        // The error text is copied before the subsystem is shut down, so the shutdown cannot
        // replace it. Quitting here balances the successful init above, since no backend exists
        // yet whose destructor would do it.
        std::string text = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(text);
    }
    // The clamp comes before construction because the constructor sizes the slot list from this
    // count, and the mixer is given the same number below; slot i must always match mixer channel
    // i.
    if (options.channels < 1) options.channels = 1;
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend(std::move(content), options));

    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    // The device may have been opened with other settings than those requested, so the real ones
    // are read back. At 44100 Hz, two channels and 16 bits this gives 44100 * 2 * 2 = 176400 bytes
    // per second.
    Mix_QuerySpec(&frequency, &format, &channels);
    b->bytesPerSecond_ = static_cast<float>(frequency) * static_cast<float>(channels) *
                         static_cast<float>(SDL_AUDIO_BITSIZE(format) / 8);
    Mix_AllocateChannels(options.channels);
    return b;
}

MixerAudioBackend::MixerAudioBackend(std::shared_ptr<const engine::content::ContentIndex> content,
                                     MixerAudioOptions options)
    : content_(std::move(content)),
      options_(options),
      channels_(static_cast<std::size_t>(options.channels)) {}

MixerAudioBackend::~MixerAudioBackend() {
    // Order matters: playback stops before the chunks it reads are freed, and the chunks are freed
    // before the mixer that loaded them is closed.
    Mix_HaltChannel(-1);
    for (auto& [name, c] : clips_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::say(engine::LogLevel level, const std::string& text) const {
    if (log_) {
        log_->write(level, text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

const MixerAudioBackend::Clip& MixerAudioBackend::clip(std::string_view name) const {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    // The entry is created before the lookup, so a failed clip stays cached with a null chunk and
    // is neither retried nor reported again. Map nodes do not move, so returned references survive
    // later insertions.
    Clip& c = clips_[std::string(name)];
    std::string whyNot;
    const auto* entry = content_ ? content_->asset(name, &whyNot) : nullptr;
    if (!entry) {
        if (!content_) whyNot = "no content to find it in";
        say(engine::LogLevel::Warning, "audio: cannot play '" + std::string(name) + "': " + whyNot);
        return c;
    }
    c.chunk = Mix_LoadWAV(entry->path.string().c_str());
    if (!c.chunk) {
        say(engine::LogLevel::Warning, "audio: cannot play '" + std::string(name) + "' (" +
                                           entry->file + "): " + Mix_GetError());
        return c;
    }
    // Length follows from the decoded size: 88200 bytes at 176400 bytes per second is 0.5 s.
    if (bytesPerSecond_ > 0) c.seconds = static_cast<float>(c.chunk->alen) / bytesPerSecond_;
    return c;
}

std::optional<float> MixerAudioBackend::clipLength(std::string_view name) const {
    const Clip& c = clip(name);
    if (!c.chunk) return std::nullopt;
    return c.seconds;
}

int MixerAudioBackend::channelOf(engine::VoiceId id) const {
    // Empty slots hold a default id, so a null id must be turned away here or it would match one
    // of them.
    if (!id) return -1;
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].voice == id) return static_cast<int>(i);
    return -1;
}

int MixerAudioBackend::freeChannel() const {
    // Idleness is judged by the mixer, not by the stored id, so the slot of a voice that ended on
    // its own can be reused without stopVoice() having been called.
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    return -1;
}

int MixerAudioBackend::busyChannels() const {
    return Mix_Playing(-1);
}

bool MixerAudioBackend::isPlaying(engine::VoiceId id) const {
    const int ch = channelOf(id);
    return ch >= 0 && Mix_Playing(ch);
}

int MixerAudioBackend::channelVolume(engine::VoiceId id) const {
    const int ch = channelOf(id);
    return ch >= 0 && Mix_Playing(ch) ? channels_[static_cast<std::size_t>(ch)].mixerVolume : -1;
}

void MixerAudioBackend::startVoice(const engine::VoiceStart& voice) {
    const Clip& c = clip(voice.clip);
    if (!c.chunk) return;
    const int ch = freeChannel();
    if (ch < 0) {
        say(engine::LogLevel::Warning, "audio: all " + std::to_string(channels_.size()) +
                                           " channels are busy; '" + voice.clip + "' from '" +
                                           voice.sourceName + "' was dropped");
        return;
    }
    Channel& slot = channels_[static_cast<std::size_t>(ch)];
    // Overwriting the slot also forgets any finished voice it still named; later calls with that
    // old id find no channel and do nothing.
    slot = {voice.id, voice.volume, voice.position, 0};
    applyMix(ch);  // the volume before the first sample plays
    if (Mix_PlayChannel(ch, c.chunk, voice.loop ? -1 : 0) < 0) {
        say(engine::LogLevel::Error,
            "audio: '" + voice.clip + "' did not start: " + Mix_GetError());
        slot = {};
        return;
    }
    applyMix(ch);  // the panning: a channel's effects are reset when a sound starts on it
}

void MixerAudioBackend::stopVoice(engine::VoiceId id, engine::VoiceEnd) {
    // The channel may carry another voice by now when this one ran out on its own; only the
    // voice's own channel is halted.
    const int ch = channelOf(id);
    if (ch < 0) return;
    if (Mix_Playing(ch)) Mix_HaltChannel(ch);
    // The slot is cleared even if the sound had already ended, so the id no longer resolves to
    // this channel.
    channels_[static_cast<std::size_t>(ch)] = {};
}

void MixerAudioBackend::updateVoice(engine::VoiceId id, float volume, glm::vec3 position) {
    const int ch = channelOf(id);
    if (ch < 0) return;
    Channel& slot = channels_[static_cast<std::size_t>(ch)];
    slot.volume = volume;
    slot.position = position;
    if (Mix_Playing(ch)) applyMix(ch);
}

void MixerAudioBackend::setListener(glm::vec3 position, glm::quat rotation) {
    // The pose is kept even when positional sound is off, but then applyMix() ignores it and no
    // channel needs refreshing.
    listener_ = ListenerPose{position, rotation};
    if (!options_.positional) return;
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].voice && Mix_Playing(static_cast<int>(i))) applyMix(static_cast<int>(i));
}

void MixerAudioBackend::applyMix(int ch) {
    Channel& slot = channels_[static_cast<std::size_t>(ch)];
    StereoMix mix;
    // Until a listener pose has arrived, even positional voices play with the default mix: full
    // gain and no panning.
    const bool placed = options_.positional && listener_;
    if (placed) mix = stereoMix(*listener_, slot.position, options_.spatial);
    slot.mixerVolume = mixerVolume(slot.volume * mix.gain);
    Mix_Volume(ch, slot.mixerVolume);
    if (placed) {
        // Panning takes 0..255 while mixerVolume() returns 0..128, hence the rescale: a share of 1
        // becomes 255, and 0.5 becomes 64 * 255 / 128 = 127. Distance gain is already in the
        // channel volume, so only the ear shares go here.
        auto ear = [](float share) { return static_cast<Uint8>(mixerVolume(share) * 255 / 128); };
        Mix_SetPanning(ch, ear(mix.left), ear(mix.right));
    }
}

}  // namespace client
