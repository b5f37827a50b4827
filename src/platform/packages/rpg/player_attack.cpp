/*
 * Turns a held or pressed fire button into spawned projectiles. Each frame update() checks the
 * button, the delay and the player's death, then calls fire(), which instantiates the template and
 * writes the shooter's data into the copy. The two share nextShot_: fire() sets it and only
 * update() reads it, so a direct call is never held back yet still postpones the next button shot.
 */
#include "platform/packages/rpg/player_attack.h"

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/packages/rpg/bullet_status.h"
#include "platform/packages/rpg/character_status.h"

namespace engine {

namespace {

// Where a shot starts without an attack point, in the player's heading frame.
constexpr float kMuzzleAhead = 1.0f;
constexpr float kMuzzleUp = 1.2f;
// A shot due within this much of now is due now (0.3 s is not a whole number of 1/60 s
// frames in binary, and the delay should not slip by a frame for it).
constexpr double kDueTolerance = 1e-4;

void checkPlayerAttack(const PlayerAttack& self, RuleReport& report) {
    if (!self.bulletPrefab)
        report.warning("bulletPrefab", "PlayerAttack on '" + self.gameObject().name() +
                                           "' has no bulletPrefab to fire");
    if (self.attackDelay < 0) report.warning("attackDelay", "an attack delay below 0 acts as 0");
}

}  // namespace

void PlayerAttack::describe(TypeInfo<PlayerAttack>& t) {
    t.name("PlayerAttack")
        .field("currentPet", &PlayerAttack::currentPet)
        .field("bulletPrefab", &PlayerAttack::bulletPrefab)
        .field("attackPoint", &PlayerAttack::attackPoint)
        .field("fireButton", &PlayerAttack::fireButton)
        .field("attackDelay", &PlayerAttack::attackDelay)
        .method("Fire", &PlayerAttack::fireByName)
        .rule(checkPlayerAttack);
}

glm::vec3 PlayerAttack::shotPosition() const {
    if (const Transform* point = attackPoint.get()) return point->position();
    const Transform& self = transform();
    // A player at the origin heading along +z fires from (0, 1.2, 1).
    return self.position() + groundHeading(self) * kMuzzleAhead + glm::vec3(0, kMuzzleUp, 0);
}

glm::quat PlayerAttack::shotRotation() const {
    return lookRotation(groundHeading(transform()));
}

GameObject* PlayerAttack::fire() {
    // Set before the template check, so holding the button without a template retries once per
    // delay, not every frame.
    nextShot_ = engine().time().time() + static_cast<double>(attackDelay);
    GameObject* prefab = bulletPrefab.get();
    if (!prefab) {
        // The flag is never cleared, so each component logs this once, even if a template is set
        // and lost again.
        if (!reportedMissing_)
            engine().log().warning("PlayerAttack on '" + name() + "' has no bulletPrefab to fire");
        reportedMissing_ = true;
        return nullptr;
    }
    GameObject& shot = engine().instantiate(*prefab, shotPosition(), shotRotation());
    if (auto* status = shot.getComponentInChildren<BulletStatus>(true)) {
        status->shooter = gameObject();
        status->shooterTag = tag();
        if (const auto* mine = getComponent<CharacterStatus>())
            status->totalDamage = mine->totalAtk();
    }
    return &shot;
}

void PlayerAttack::update() {
    const Input* input = engine().findService<Input>();
    if (!input) return;
    if (!input->getButton(fireButton) && !input->getButtonDown(fireButton)) return;
    // With a shot at 1.0 s and a 0.3 s delay, a frame at 1.29995 s fires and one at 1.2998 s
    // waits.
    if (engine().time().time() + kDueTolerance < nextShot_) return;
    // A player without a CharacterStatus can still shoot.
    if (const auto* mine = getComponent<CharacterStatus>(); mine && mine->dead) return;
    fire();
}

}  // namespace engine
