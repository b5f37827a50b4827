#pragma once
// The basic hostile AI of the action-RPG toolkit, on an enemy with a NavMeshAgent and a
// CharacterStatus:
//
// - Idle at its post (where it stood when it started) until an opposing character, one
//   tagged "Player" or "Ally" with a standing CharacterStatus, comes within `detectRange`;
//   it takes the nearest.
// - Chases it on the navigation mesh at the mode's speed and stops the mode's approach
//   distance from it, then faces it and attacks as the mode says (ai_mode_set.h): after the
//   cast a copy of the mode's bullet prefab leaves its attack point (or 1 m in front at
//   1.2 m up) toward the target, its BulletStatus saying shooter = this enemy, side "Enemy",
//   damage = the enemy's total attack; with no prefab the target takes that damage directly
//   (element 0), if still within reach (the approach distance plus 1 m). With several
//   modes each attack draws one at random (the engine's seeded random source).
// - Gives up when the target dies, goes, or gets farther than 1.5 x `detectRange`, and walks
//   back to its post at the agent's own speed (noticing anyone new on the way).
// - A dead enemy (its status marked dead or switched off) does nothing at all.
// The attack clip plays on the legacy Animation of the status's main model, or of its own
// object, when there is one; the mode's attack voice on its AudioSource, when there is one.
// The death hook tells an enemy by this component.
#include <vector>

#include "platform/packages/rpg/ai_combat.h"
#include "platform/packages/rpg/ai_mode_set.h"

namespace engine {

class EnemyAI : public Behaviour {
public:
    float detectRange = 12;  // metres
    std::vector<AiModeSet> modes = std::vector<AiModeSet>(1);

    // The character it is after, or null.
    Transform* currentTarget() const;
    AiState state() const { return brain_.state(); }
    // Where it stands guard and returns to.
    glm::vec3 post() const { return post_; }

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void describe(TypeInfo<EnemyAI>& t);

private:
    ai::AiBrain brain_;
    glm::vec3 post_{0.f};
    bool ready_ = false;  // start found what it needs
    bool joined_ = false;
};

}  // namespace engine
