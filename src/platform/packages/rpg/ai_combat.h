#pragma once
// What the enemy and companion AI share (enemy_ai.h, companion_ai.h): the directory of the
// characters they may fight, and the `AiBrain` that chases a target on the navigation mesh,
// stops at the mode's approach distance, faces it and runs the attack cycle of an AiModeSet.
//
// Cost: an AI thinks (looks for a target, re-checks it) every 0.2 s, staggered by a seeded
// random start, and the directory walks the scene for tagged characters at most every
// 0.25 s for all the AI of one engine together, so 200 AI never scan the scene themselves.
// Between thinks a frame costs a few handle look-ups and one distance per AI; nothing is
// allocated once the directory's lists have grown.
#include <cstddef>
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/transform.h"
#include "platform/packages/rpg/ai_mode_set.h"

namespace engine {

class Animation;
class AudioSource;
class CharacterStatus;
class Engine;
class NavMeshAgent;

// What an AI character is doing.
enum class AiState {
    Idle,       // standing: nothing to fight (at its post, or near its master)
    Following,  // a companion walking after its master
    Chasing,    // running to its target
    Attacking,  // within reach: hitting, or waiting between attacks
    Returning,  // an enemy that gave up, walking back to its post
};

namespace ai {

// Which characters an AI fights: an enemy fights objects tagged "Player" or "Ally", a friend
// (companion) objects tagged "Enemy"; either only while they carry a standing status.
enum class Side { Enemy, Friend };

// A character that may be fought: the tagged object's transform and its status.
struct Foe {
    Ref<Transform> transform;
    Ref<CharacterStatus> status;
};

// The status can still fight and be fought: there, enabled, not dead.
bool standing(const CharacterStatus* status);
// The foe's object is there and active, and its status is standing.
bool fightable(const Foe& foe);

// The characters each side fights, per engine. An AI joins while it is live; the lists are
// refreshed from the scene when asked for and older than 0.25 s of game time.
class Directory {
public:
    static void join(Engine& engine);
    static void leave(Engine& engine);
    // The nearest fightable foe of `side` within `range` metres of `from` (not `self`);
    // empty when there is none.
    static Foe nearest(Engine& engine, Side side, glm::vec3 from, float range,
                       const CharacterStatus* self);
};

// The chase and attack cycle of one AI character, driven by its behaviour's update.
class AiBrain {
public:
    // Finds the agent, status, animation and voice on the behaviour's object; false (with one
    // warning line naming `type`) when the agent or the status is missing.
    bool begin(Behaviour& self, std::string_view type);
    // The pieces are there and the status is standing. The frame a character stops standing
    // it drops its target and its agent stops; from then on it does nothing.
    bool canAct();
    // Counts the think interval down by `dt`; true when this frame thinks.
    bool thinkDue(float dt);

    AiState state() const { return state_; }
    Transform* target() const;
    // Takes the nearest foe of `side` within `range` of the character; false when none.
    bool acquire(Side side, float range);
    // Keeps the target while it is fightable and within `range`; otherwise drops it.
    bool keepTarget(float range);
    // Ends any attack and forgets the target.
    void dropTarget();
    // One frame against the target with the mode chosen for this attack (drawn from `modes`
    // at random after each attack when there are several; no modes: a plain melee mode):
    // chase, stop at its approach distance, face, hit. Projectiles carry the side's tag
    // ("Enemy" for Side::Enemy, "Player" for Side::Friend). A target that can no longer be
    // fought is dropped.
    void fight(const AiModeSet* modes, std::size_t count, Side side, float dt);
    // Walks to `point` at `speed`, arriving `stopAt` metres short of it; asking again for
    // nearly the same point keeps the current path.
    void walkTo(glm::vec3 point, float speed, float stopAt, AiState as);
    // Walking and arrived (or never walking).
    bool arrived() const;
    // Stands still: no destination, the agent's own speed and stopping distance back.
    void stand();
    // The agent's speed and stopping distance as the scene set them.
    float ownSpeed() const { return agentSpeed_; }
    float ownStoppingDistance() const { return agentStopping_; }
    // Forgets the target, the attack and the walk without touching the agent (the behaviour
    // stops being live; the agent forgets its destination by itself).
    void interrupt();

private:
    enum class Phase { None, Cast, Combo, Recover };
    void faceTarget(glm::vec3 at);
    // Starts hit `hit_`: its clip, and its cast (plus `carried`, the time the last phase
    // overran, so that the rhythm does not drift with the frame time).
    void startHit(const AiModeSet& mode, float carried);
    void strike(const AiModeSet& mode, Side side, float distance);
    void endAttack();

    Behaviour* self_ = nullptr;
    Ref<NavMeshAgent> agent_;
    Ref<CharacterStatus> status_;
    Ref<Animation> animation_;
    Ref<AudioSource> voice_;
    Foe target_;
    AiState state_ = AiState::Idle;
    float thinkIn_ = 0;  // seconds to the next think
    bool ready_ = false;
    bool halted_ = false;  // stopped because it no longer stands
    // The agent as the scene set it, given back when the AI stops driving it.
    float agentSpeed_ = 0, agentStopping_ = 0;
    glm::vec3 walkingTo_{0.f};
    bool walking_ = false;
    // The attack in progress.
    Phase phase_ = Phase::None;
    float phaseLeft_ = 0;
    int hit_ = 0;
    std::size_t mode_ = 0;
};

}  // namespace ai
}  // namespace engine
