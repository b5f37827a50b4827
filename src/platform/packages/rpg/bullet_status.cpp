#include "platform/packages/rpg/bullet_status.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/packages/rpg/character_status.h"

namespace engine {

namespace {

void checkBombHit(const BombHit& self, RuleReport& report) {
    if (self.bombRadius < 0)
        report.warning("bombRadius", "an explosion radius below 0 reaches no one");
}

void checkBulletStatus(const BulletStatus& self, RuleReport& report) {
    if (!BulletStatus::opposes(self.shooterTag, "Enemy") &&
        !BulletStatus::opposes(self.shooterTag, "Player"))
        report.warning("shooterTag", "BulletStatus on '" + self.gameObject().name() +
                                         "' has the side '" + self.shooterTag +
                                         "', which hurts no one (sides: Player, Enemy)");
}

// A character that can still be hurt.
bool alive(const CharacterStatus& status) {
    return !status.dead && !status.gameObject().removalPending();
}

}  // namespace

void BombHit::describe(TypeInfo<BombHit>& t) {
    t.name("BombHit")
        .field("enable", &BombHit::enable)
        .field("bombEffect", &BombHit::bombEffect)
        .field("bombRadius", &BombHit::bombRadius)
        .rule(checkBombHit);
}

void BulletStatus::describe(TypeInfo<BulletStatus>& t) {
    t.name("BulletStatus")
        .field("shooter", &BulletStatus::shooter)
        .field("shooterTag", &BulletStatus::shooterTag)
        .field("totalDamage", &BulletStatus::totalDamage)
        .field("element", &BulletStatus::element)
        .field("hitEffect", &BulletStatus::hitEffect)
        .field("bombHitSetting", &BulletStatus::bombHitSetting)
        .field("penetrate", &BulletStatus::penetrate)
        .method("ExplosionDamage", &BulletStatus::explosionDamage)
        .rule(checkBulletStatus);
}

bool BulletStatus::opposes(std::string_view shooterTag, std::string_view targetTag) {
    if (shooterTag == "Player") return targetTag == "Enemy";
    if (shooterTag == "Enemy") return targetTag == "Player" || targetTag == "Ally";
    return false;
}

bool BulletStatus::firstHitOn(const CharacterStatus& status) {
    const ObjectId id = status.id();
    if (std::find(hurt_.begin(), hurt_.end(), id) != hurt_.end()) return false;
    hurt_.push_back(id);
    return true;
}

void BulletStatus::onTriggerEnter(Collider& other) {
    // The projectile's trigger meeting the target's body (the other side's own trigger volumes
    // are not bodies). A projectile that is going (it hit and does not pass through, or a wall
    // ended it earlier in the step) hurts no one else.
    if (other.isTrigger || !enabled() || gameObject().removalPending()) return;
    if (!opposes(shooterTag, other.gameObject().tag())) return;
    CharacterStatus* status = other.gameObject().getComponentInParent<CharacterStatus>();
    if (!status || !alive(*status)) return;
    if (penetrate && !firstHitOn(*status)) return;

    ++hits_;
    status->onDamage(totalDamage, element);
    // A death routine the damage ran may remove things; this object stays until the end of
    // the frame, so its pose is still there.
    if (GameObject* effect = hitEffect.get())
        engine().instantiate(*effect, transform().position(), transform().rotation());
    if (!penetrate) engine().destroy(gameObject());
}

void BulletStatus::explosionDamage() {
    if (exploded_) return;
    exploded_ = true;
    bombHitSetting.enable = false;
    const glm::vec3 centre = transform().position();
    if (GameObject* effect = bombHitSetting.bombEffect.get())
        engine().instantiate(*effect, centre, transform().rotation());

    // Every character's status, gathered before anyone is hurt, so that deaths (and what
    // they spawn) during the damage change nothing about who is in range.
    const float radius = bombHitSetting.bombRadius;
    std::vector<Ref<CharacterStatus>> inRange;
    for (CharacterStatus* status : engine().findObjectsOfType<CharacterStatus>()) {
        if (!opposes(shooterTag, status->gameObject().tag()) || !alive(*status)) continue;
        const glm::vec3 d = status->transform().position() - centre;
        if (glm::dot(d, d) <= radius * radius) inRange.emplace_back(*status);
    }
    for (const Ref<CharacterStatus>& status : inRange)
        if (CharacterStatus* s = status.get(); s && alive(*s)) s->onDamage(totalDamage, element);
}

}  // namespace engine
