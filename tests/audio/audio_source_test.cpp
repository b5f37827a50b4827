// Audio sources on the headless backend: what plays, at what volume, for how long (real
// time), what overlaps, and what stops when a source goes away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/engine.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::Engine;
using engine::GameObject;
using engine::HeadlessAudioBackend;
using engine::LogLevel;
using engine::PlayedVoice;
using engine::VoiceEnd;

// Drives real AudioSource components through whole engine frames and reads the outcome from the
// headless backend, which records the voices that were started, their present state and how they
// ended. Most tests share one engine and Audio service through the AudioTest fixture, while the
// table-driven ones build a fresh Engine per case so that no voice or time scale carries over.
// Starts and stops show in the backend within the call, but later changes of volume, mute and
// position reach it when a frame runs. Lengths are checked by counting frames of 1/60 s.
constexpr double kFrame = 1.0 / 60.0;

class AudioTest : public ::testing::Test {
protected:
    // backendAs yields a pointer that is dereferenced here without a check, so the fixture depends
    // on Audio having a HeadlessAudioBackend when it is added with no other setup.
    AudioTest()
        : audio(engine.addService<Audio>()), backend(*audio.backendAs<HeadlessAudioBackend>()) {}

    // An active object with a source whose clip is set but not playing.
    AudioSource& makeSource(const std::string& name, AudioClip clip = {"audio/loop", 2.f}) {
        GameObject& o = engine.createObject(name);
        // The source goes live here, before its clip is set, so play on awake finds no clip,
        // starts nothing and logs nothing. A test that wants the automatic start has to deactivate
        // the object or disable the source first.
        auto& s = o.addComponent<AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
    }
    // Counts warnings over the whole life of the engine, adding 1 for each line whose level
    // compares equal, so a test has to account for every warning since its start.
    std::size_t warnings() {
        std::size_t n = 0;
        for (const auto& l : engine.log().lines()) n += l.level == LogLevel::Warning;
        return n;
    }

    // The engine must stay the first member: members are initialized in declaration order, and
    // both references below are obtained through it.
    Engine engine;
    Audio& audio;
    HeadlessAudioBackend& backend;
};

// A voice lasts its length over |pitch| in real seconds, whatever the game's time scale.
TEST(Audio, VoicesEndAfterTheirLengthInRealTime) {
    // framesToEnd is length / |pitch| * 60. For the 1 s clip a pitch of 2 gives 30 frames and a
    // pitch of -0.5 gives 2 s, or 120 frames; the time scale does not enter into it, not even at
    // 0.
    struct Case {
        float timeScale, pitch;
        int framesToEnd;  // at 60 frames per second, for a 1 s clip
    };
    for (const Case c : {Case{1.f, 1.f, 60}, Case{0.001f, 1.f, 60}, Case{0.f, 1.f, 60},
                         Case{1.f, 2.f, 30}, Case{0.001f, -0.5f, 120}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale) + ", pitch " +
                     std::to_string(c.pitch));
        Engine e;
        auto& a = e.addService<Audio>();
        GameObject& o = e.createObject("Speaker");
        auto& s = o.addComponent<AudioSource>();
        s.clip = {"audio/win", 1.f};
        s.pitch = c.pitch;
        e.time().setTimeScale(c.timeScale);
        e.runFrame(kFrame);
        s.play();
        // Runs one frame fewer than the voice should last, so the voice must still play after 59
        // of 60 frames and be over after the single frame that follows.
        for (int i = 1; i < c.framesToEnd; ++i) e.runFrame(kFrame);
        EXPECT_TRUE(s.isPlaying());
        e.runFrame(kFrame);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(a.voiceCount(), 0u);
        // A finished voice leaves voiceCount but stays in played(), which is why its end reason
        // and start values can still be read here.
        const auto& played = a.backendAs<HeadlessAudioBackend>()->played();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_FALSE(played[0].playing);
        EXPECT_EQ(played[0].end, VoiceEnd::Finished);
        // The sign of the pitch is kept in the record; just the length calculation uses its
        // absolute value.
        EXPECT_FLOAT_EQ(played[0].start.pitch, c.pitch);
    }
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheClip) {
    AudioSource& s = makeSource("HUD");
    s.loop = true;
    s.volume = 0.5f;
    frames(1);
    s.play();
    // The one-shot scale multiplies the source's volume: 0.5 * 0.8 gives the 0.4 expected below.
    s.playOneShot({"audio/win", 1.f}, 0.8f);
    frames(30);
    s.playOneShot({"audio/win", 1.f});
    s.playOneShot({"audio/click", 0.01f});

    // Entries stand in the order the voices were started: loop, first win, second win, click.
    const auto& played = backend.played();
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[0].start.clip, "audio/loop");
    EXPECT_FALSE(played[0].start.oneShot);
    EXPECT_TRUE(played[0].start.loop);
    EXPECT_EQ(played[1].start.clip, "audio/win");
    EXPECT_TRUE(played[1].start.oneShot);
    EXPECT_FALSE(played[1].start.loop);  // one-shots never loop
    EXPECT_FLOAT_EQ(played[1].start.volume, 0.4f);
    EXPECT_EQ(played[1].start.sourceName, "HUD");
    // One frame had run before the first calls, so they carry frame 1; the 30 frames after that
    // put the next one-shots at frame 31.
    EXPECT_EQ(played[1].start.frame, 1u);
    EXPECT_EQ(played[2].start.frame, 31u);
    EXPECT_EQ(backend.playCount("audio/win"), 2u);
    EXPECT_EQ(backend.playing().size(), 4u);  // nothing cut the others short
    EXPECT_EQ(s.voiceCount(), 4u);

    // The click lasts 0.01 s, less than one frame of about 0.0167 s, so a single frame is enough
    // to end it.
    frames(1);  // the click is over
    EXPECT_EQ(s.voiceCount(), 3u);
    // The first win has now run 30 + 1 + 30 = 61 frames, past its 60. The second has run 31 and
    // still sounds beside the loop, which leaves two voices.
    frames(30);  // the first one-shot is over; the clip loops on
    EXPECT_EQ(s.voiceCount(), 2u);
    EXPECT_TRUE(s.isPlaying());

    // isPlaying is about the clip: a one-shot alone does not count.
    s.stop();
    // stop ends the remaining one-shot as well as the clip, unlike a second play, which leaves
    // one-shots alone.
    EXPECT_EQ(s.voiceCount(), 0u);
    s.playOneShot({"audio/win", 1.f});
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.voiceCount(), 1u);
    for (const PlayedVoice* p : backend.playing()) EXPECT_TRUE(p->start.oneShot);
}

TEST_F(AudioTest, PlayRestartsTheClipButLeavesOneShots) {
    AudioSource& s = makeSource("Radio");
    s.play();
    s.playOneShot({"audio/win", 1.f});
    frames(10);
    s.play();
    const auto& played = backend.played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_FALSE(played[0].playing);
    // Stopped marks a voice that was cut off, as opposed to Finished for one that ran its length.
    // The first voice had played 10 of its 120 frames when the second play replaced it.
    EXPECT_EQ(played[0].end, VoiceEnd::Stopped);
    EXPECT_TRUE(played[1].playing);
    EXPECT_TRUE(played[2].playing);
    EXPECT_EQ(played[2].start.clip, "audio/loop");
    // The restarted clip runs its whole length from now.
    frames(119);
    EXPECT_TRUE(s.isPlaying());
    // This is the 120th frame since the restart, and the default clip of makeSource lasts 2 s.
    // Counting from the first play would have ended it 10 frames sooner.
    frames(1);
    EXPECT_FALSE(s.isPlaying());
}

// However a source stops being live, everything it plays stops with it, at once.
TEST(Audio, SourcesThatGoAwayFallSilent) {
    // silence is a plain function pointer, so the lambdas in the table can't capture anything; all
    // they need has to come in through the engine and the source.
    struct Case {
        const char* name;
        void (*silence)(Engine&, AudioSource&);
    };
    const Case cases[] = {
        {"object removed", [](Engine& e, AudioSource& s) { e.destroy(s.gameObject()); }},
        {"parent removed",
         [](Engine& e, AudioSource& s) { e.destroy(s.transform().parent()->gameObject()); }},
        {"source removed", [](Engine& e, AudioSource& s) { e.destroy(s); }},
        {"object deactivated", [](Engine&, AudioSource& s) { s.gameObject().setActive(false); }},
        {"source disabled", [](Engine&, AudioSource& s) { s.setEnabled(false); }},
        {"scene changed", [](Engine& e, AudioSource&) { e.scenes().loadScene("Empty"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        auto& a = e.addService<Audio>();
        // The scene does nothing when loaded. It is registered so that the "scene changed" case
        // has somewhere to go.
        e.scenes().registerScene("Empty", [](Engine&) {});
        GameObject& parent = e.createObject("Truck");
        GameObject& o = e.createObject("Horn", &parent.transform());
        auto& s = o.addComponent<AudioSource>();
        // The clip loops and both lengths are far longer than the two frames run below, so no
        // voice can finish by itself and an end has to come from the silencing.
        s.clip = {"audio/horn", 5.f};
        s.loop = true;
        s.play();
        s.playOneShot({"audio/beep", 5.f});
        e.runFrame(kFrame);
        c.silence(e, s);
        // The checks come after one more frame and go through the service and the backend rather
        // than s, because in the removal and scene cases s may no longer exist by then.
        e.runFrame(kFrame);
        EXPECT_EQ(a.voiceCount(), 0u);
        const auto* backend = a.backendAs<HeadlessAudioBackend>();
        EXPECT_TRUE(backend->playing().empty());
        for (const PlayedVoice& p : backend->played()) EXPECT_EQ(p.end, VoiceEnd::Stopped);
    }
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipEachTimeTheSourceGoesLive) {
    GameObject& o = engine.createObject("Music");
    // Deactivating the object before adding the source lets the clip be set while nothing is live.
    // playOnAwake is not touched until later, so this also relies on it being on by default.
    o.setActive(false);
    auto& s = o.addComponent<AudioSource>();
    s.clip = {"audio/theme", 60.f};
    frames(1);
    EXPECT_TRUE(backend.played().empty());  // an object that never woke plays nothing

    o.setActive(true);
    // No frame runs between the activation and this check: the clip starts, and below stops,
    // inside setActive itself.
    EXPECT_TRUE(s.isPlaying());
    o.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(backend.playCount("audio/theme"), 2u);

    s.playOnAwake = false;
    // Disabling ends the theme that is still playing, so a clip heard after the next line could
    // come only from a new start.
    s.setEnabled(false);
    s.setEnabled(true);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, VolumeAndMuteChangesReachTheBackendAtTheEndOfTheFrame) {
    AudioSource& s = makeSource("Engine");
    s.volume = 3.f;  // clamped to 1
    s.play();
    s.playOneShot({"audio/rev", 5.f}, 2.f);  // one-shot scales may go over 1
    const PlayedVoice* clipVoice = &backend.played()[0];
    EXPECT_FLOAT_EQ(clipVoice->volume, 1.f);
    EXPECT_FLOAT_EQ(backend.played()[1].volume, 2.f);

    // The backend still holds the old volume until a frame runs. Voices already playing then
    // follow the source: the clip drops to 0.25 and the one-shot to 0.25 * 2 = 0.5, since its
    // scale is remembered.
    s.volume = 0.25f;
    s.transform().setPosition({1.f, 2.f, 3.f});
    EXPECT_FLOAT_EQ(backend.played()[0].volume, 1.f);
    frames(1);
    EXPECT_FLOAT_EQ(backend.played()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(backend.played()[1].volume, 0.5f);
    EXPECT_EQ(backend.played()[0].position, glm::vec3(1.f, 2.f, 3.f));

    s.mute = true;
    frames(1);
    EXPECT_FLOAT_EQ(backend.played()[0].volume, 0.f);
    EXPECT_TRUE(s.isPlaying());  // muted voices go on
    s.playOneShot({"audio/rev", 5.f});
    // A voice started while the source is muted begins at volume 0 instead of being refused, so it
    // is there to be heard once the mute is lifted.
    EXPECT_FLOAT_EQ(backend.played()[2].start.volume, 0.f);
    s.mute = false;
    frames(1);
    EXPECT_FLOAT_EQ(backend.played()[0].volume, 0.25f);
}

TEST_F(AudioTest, RefusalsAreWarningsAndPlayNothing) {
    AudioSource& s = makeSource("Speaker");
    s.setEnabled(false);
    s.play();
    s.playOneShot({"audio/win", 1.f});
    EXPECT_TRUE(engine.log().contains(
        "audio: play on 'Speaker' refused: the source is disabled or its object inactive"));
    EXPECT_TRUE(engine.log().contains(
        "audio: playOneShot on 'Speaker' refused: the source is disabled or its object inactive"));
    s.setEnabled(true);  // playOnAwake: the clip starts
    s.playOneShot({});
    EXPECT_TRUE(engine.log().contains("audio: playOneShot on 'Speaker' without a clip"));
    s.clip = {};
    s.play();  // no clip: the old clip stops, nothing starts, nothing to say
    // The three are the two refusals and the one-shot without a clip. The single voice on record
    // is the clip started by enabling the source.
    EXPECT_EQ(warnings(), 3u);
    EXPECT_EQ(backend.played().size(), 1u);
    EXPECT_EQ(s.voiceCount(), 0u);
}

TEST_F(AudioTest, ClipLengthsComeFromTheClipThenTheBackend) {
    // A clip length of 0 means the backend is asked instead; 0.5 s comes to 30 frames, checked at
    // 29 and 30.
    backend.setClipLength("audio/known", 0.5f);
    AudioSource& s = makeSource("Speaker", {"audio/known", 0.f});
    s.play();
    frames(29);
    EXPECT_TRUE(s.isPlaying());
    frames(1);
    EXPECT_FALSE(s.isPlaying());

    s.clip = {"audio/known", 2.f};  // the clip's own length wins
    s.play();
    // After 60 frames the clip is halfway through its own 2 s, while the backend's 0.5 s would
    // have ended it at frame 30.
    frames(60);
    EXPECT_TRUE(s.isPlaying());

    // Nobody knows: a warning once per clip, and the voices end with the frame.
    s.playOneShot({"audio/mystery", 0.f});
    s.playOneShot({"audio/mystery", 0.f});
    // The unknown clips still count as voices until the frame ends: the known clip plus two. The
    // known one, at 61 of 120 frames, is the one left afterwards.
    EXPECT_EQ(s.voiceCount(), 3u);
    EXPECT_EQ(engine.log().count(
                  "audio: clip 'audio/mystery' has no known length; its voices end at once"),
              1u);
    frames(1);
    EXPECT_EQ(s.voiceCount(), 1u);
}

TEST(AudioWithoutService, SourcesSayOnceThatTheyPlayNothing) {
    Engine e;
    GameObject& o = e.createObject("Speaker");
    auto& s = o.addComponent<AudioSource>();
    s.clip = {"audio/win", 1.f};
    s.play();
    s.play();
    s.playOneShot({"audio/win", 1.f});
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.voiceCount(), 0u);
    // Three calls leave one line in the whole log, and it names play because that was the first
    // call to find no service.
    ASSERT_EQ(e.log().lines().size(), 1u);
    EXPECT_EQ(e.log().lines()[0].text,
              "audio: play on 'Speaker' plays nothing: the engine has no Audio service");
}

TEST_F(AudioTest, TheListenerIsTheLastEnabledOneStillLive) {
    frames(1);
    EXPECT_FALSE(backend.hasListener());
    GameObject& main = engine.createObject("MainCamera");
    main.transform().setPosition({1.f, 0.f, 0.f});
    main.addComponent<AudioListener>();
    GameObject& cut = engine.createObject("CutsceneCamera");
    cut.transform().setPosition({2.f, 0.f, 0.f});
    cut.addComponent<AudioListener>();
    // Both listeners are live here, and the one enabled later wins. The listener position, like
    // the volumes, is handed to the backend by running a frame.
    frames(1);
    EXPECT_EQ(backend.listenerPosition(), glm::vec3(2.f, 0.f, 0.f));
    // Deactivating the cutscene camera brings the earlier listener back without anyone enabling it
    // again, so the older one must be remembered while it is overruled.
    cut.setActive(false);
    frames(1);
    EXPECT_EQ(backend.listenerPosition(), glm::vec3(1.f, 0.f, 0.f));
    main.transform().setPosition({5.f, 0.f, 0.f});
    frames(1);
    EXPECT_EQ(backend.listenerPosition(), glm::vec3(5.f, 0.f, 0.f));
}

// Scene files and copies reach sources through the registry.
TEST_F(AudioTest, TypesAreFoundByNameAndCopiesKeepTheirSettings) {
    engine::TypeRegistry registry;
    engine::registerAudioTypes(registry);
    const engine::TypeDesc* source = registry.find("AudioSource");
    ASSERT_NE(source, nullptr);
    // These strings are how scene data addresses the fields, so renaming one in the registration
    // breaks stored scenes even though the C++ still builds.
    for (const char* f : {"clip", "volume", "pitch", "loop", "playOnAwake", "mute"})
        EXPECT_NE(source->field(f), nullptr) << f;
    EXPECT_NE(source->method("play"), nullptr);
    EXPECT_NE(source->method("stop"), nullptr);
    ASSERT_NE(registry.find("AudioClip"), nullptr);
    EXPECT_NE(registry.find("AudioClip")->field("name"), nullptr);
    EXPECT_NE(registry.find("AudioListener"), nullptr);

    // A template kept inactive; its copy wakes and plays its clip.
    GameObject& templ = engine.createObject("Siren");
    templ.setActive(false);
    auto& s = templ.addComponent<AudioSource>();
    s.clip = {"audio/siren", 3.f};
    s.volume = 0.3f;
    s.pitch = 1.5f;
    GameObject& copy = engine.instantiate(templ);
    // The copy takes over the template's inactive state and has to be woken by hand. The single
    // voice counted next shows that neither the template nor the act of copying played anything.
    copy.setActive(true);
    ASSERT_EQ(backend.played().size(), 1u);
    EXPECT_EQ(backend.played()[0].start.clip, "audio/siren");
    EXPECT_EQ(backend.played()[0].start.sourceName, "Siren(Clone)");
    EXPECT_FLOAT_EQ(backend.played()[0].start.volume, 0.3f);
    EXPECT_FLOAT_EQ(backend.played()[0].start.pitch, 1.5f);

    // Play and stop by message, as button wiring does.
    engine.sendMessage(copy, "stop");
    EXPECT_EQ(audio.voiceCount(), 0u);
    engine.sendMessage(copy, "play");
    EXPECT_TRUE(copy.getComponent<AudioSource>()->isPlaying());
}

}  // namespace
