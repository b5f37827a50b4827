#pragma once
// One attack mode of an AI character (an enemy or a companion), filled in the scene: how close
// it comes before it attacks, how fast it runs there, what it plays, fires and says, and the
// timing of one attack. The AI components (enemy_ai.h, companion_ai.h) read it:
//
// - It runs to its target at `speed` and stops `approachDistance` metres from it.
// - One attack is one hit per entry of `attackAnimation` (a combo when there are several):
//   each hit plays its clip, waits `attackCast`, then strikes: a copy of `bulletPrefab` at
//   `attackPoint` facing the target, or with no `bulletPrefab` the character's attack dealt
//   straight to the target. Hits of a combo are `comboDelay` apart; after the last the
//   character waits `attackDelay` before the next attack.
// - `attackVoice` plays once at the start of each attack.
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"

namespace engine {

struct AiModeSet {
    float approachDistance = 2;  // metres
    float speed = 4;             // metres per second
    std::vector<AnimationClip> attackAnimation = std::vector<AnimationClip>(1);
    Ref<GameObject> bulletPrefab;  // template; none: melee
    Ref<Transform> attackPoint;    // none: 1 m in front of the character, 1.2 m up
    float attackCast = 0.3f;       // seconds from the start of a hit to its strike
    float comboDelay = 0.3f;       // seconds between the hits of a combo
    float attackDelay = 0.5f;      // seconds after the last hit before the next attack
    AudioClip attackVoice;

    static void describe(TypeInfo<AiModeSet>& t);
};

}  // namespace engine
