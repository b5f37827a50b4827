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

// The facing on the ground plane: +z turned by the object's yaw alone.
glm::vec3 headingOf(const Transform& t) {
    glm::vec3 f = t.forward();
    f.y = 0;
    const float len = glm::length(f);
    return len > 1e-6f ? f / len : glm::vec3(0, 0, 1);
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
    return self.position() + headingOf(self) * kMuzzleAhead + glm::vec3(0, kMuzzleUp, 0);
}

glm::quat PlayerAttack::shotRotation() const {
    return lookRotation(headingOf(transform()));
}

GameObject* PlayerAttack::fire() {
    nextShot_ = engine().time().time() + static_cast<double>(attackDelay);
    GameObject* prefab = bulletPrefab.get();
    if (!prefab) {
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
    if (engine().time().time() + kDueTolerance < nextShot_) return;
    if (const auto* mine = getComponent<CharacterStatus>(); mine && mine->dead) return;
    fire();
}

}  // namespace engine
