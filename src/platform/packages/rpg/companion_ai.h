#pragma once
// A friendly follower of the action-RPG toolkit (a summoned pet, a companion), on a character
// with a NavMeshAgent and a CharacterStatus:
//
// - Follows `master` on the navigation mesh: once farther than `followDistance` it runs
//   after it at the mode's speed until it is half that distance away, then stands.
// - Fights "Enemy"-tagged characters with a standing status that come within `detectRange`
//   of itself, the nearest first, the way an enemy fights (enemy_ai.h) but with its one
//   `mode` and on the other side: its projectiles carry side "Player".
// - Gives up a fight when the foe dies, goes, or gets farther than 1.5 x `detectRange`, or
//   when its master does, and goes back to following. It picks no fight while its master is
//   farther than `detectRange` away.
// - With no master it fights what comes near and otherwise stands.
// - A dead companion (its status marked dead or switched off) does nothing at all.
// The death hook tells a companion by this component.
#include "platform/packages/rpg/ai_combat.h"
#include "platform/packages/rpg/ai_mode_set.h"

namespace engine {

class CompanionAI : public Behaviour {
public:
    Ref<Transform> master;
    float followDistance = 3;  // metres
    float detectRange = 10;    // metres
    AiModeSet mode;

    // The character it follows and fights for from now on.
    void setMaster(Transform& newMaster);
    // The enemy it is fighting, or null.
    Transform* currentTarget() const;
    AiState state() const { return brain_.state(); }

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void describe(TypeInfo<CompanionAI>& t);

private:
    ai::AiBrain brain_;
    bool ready_ = false;  // start found what it needs
    bool joined_ = false;
};

}  // namespace engine
