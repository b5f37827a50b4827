// The cue player as a player hears it: each cue once, as a one-shot on the sound source,
// overlapping other cues and the music; an unassigned cue is silent and no fault.
#include <gtest/gtest.h>

#include <string>

#include "mission/audio_manager.h"
#include "test_world.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using outrider::AudioManager;

struct AudioScene {
    testworld::TestWorld w;
    AudioManager& cues = w.make("AudioManager").addComponent<AudioManager>();

    AudioScene() {
        auto& sfx = w.make("Sfx", &cues.gameObject()).addComponent<AudioSource>();
        sfx.playOnAwake = false;
        cues.SoundSource = sfx;
        auto& music = w.make("Music", &cues.gameObject()).addComponent<AudioSource>();
        music.clip = {"audio/theme", 60.f};
        music.loop = true;
        music.play();
        cues.MusicSource = music;
        cues.Click = {"audio/click", 0.2f};
        cues.Win = {"audio/win", 2.f};
        cues.Lose = {"audio/lose", 2.f};
        cues.popUpSound = {"audio/popup", 0.5f};
        cues.TaskSound = {"audio/task", 1.f};
        cues.correct = {"audio/correct", 1.f};
        cues.wrong = {"audio/wrong", 1.f};
        w.step();
    }
};

// Every cue the mission flow plays goes out once, as a one-shot on the sound source.
TEST(AudioManagerCues, EachCuePlaysOnceAsAOneShotOnTheSoundSource) {
    struct Case {
        AudioClip AudioManager::*clip;
        const char* name;
    };
    for (const Case c :
         {Case{&AudioManager::Click, "audio/click"}, Case{&AudioManager::Win, "audio/win"},
          Case{&AudioManager::Lose, "audio/lose"}, Case{&AudioManager::popUpSound, "audio/popup"},
          Case{&AudioManager::TaskSound, "audio/task"}}) {
        SCOPED_TRACE(c.name);
        AudioScene s;
        s.w.sounds().clear();
        s.cues.PlaySound(s.cues.*c.clip);
        s.w.step();
        const auto& played = s.w.sounds().played();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].start.clip, c.name);
        EXPECT_EQ(played[0].start.sourceName, "Sfx");
        EXPECT_TRUE(played[0].start.oneShot);
    }
}

// Cues overlap one another and leave the music playing.
TEST(AudioManagerCues, CuesOverlapAndLeaveTheMusicAlone) {
    AudioScene s;
    ASSERT_TRUE(s.cues.MusicSource->isPlaying());
    s.cues.PlaySound(s.cues.TaskSound);
    s.cues.PlaySound(s.cues.TaskSound);
    s.cues.PlaySound(s.cues.Win);
    s.w.step();
    EXPECT_EQ(s.w.sounds().playCount("audio/task"), 2u);
    EXPECT_EQ(s.w.sounds().playing().size(), 4u);  // music, two task cues, win
    EXPECT_TRUE(s.cues.MusicSource->isPlaying());
}

// An unassigned clip, or no sound source, plays nothing and writes no warning or error.
TEST(AudioManagerCues, UnassignedClipOrMissingSourceIsSilent) {
    for (bool missingSource : {false, true}) {
        SCOPED_TRACE(missingSource ? "no sound source" : "unassigned clip");
        AudioScene s;
        s.w.sounds().clear();
        const std::size_t lines = s.w.log().lines().size();
        if (missingSource) s.cues.SoundSource = nullptr;
        s.cues.PlaySound(missingSource ? s.cues.Win : AudioClip{});
        s.w.step();
        EXPECT_TRUE(s.w.sounds().played().empty());
        EXPECT_EQ(s.w.log().lines().size(), lines);
    }
}

}  // namespace
