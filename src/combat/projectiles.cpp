#include "combat/projectiles.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/packages/rpg/bullet_status.h"
#include "platform/physics/rigidbody.h"

namespace outrider {

namespace {

// What the flying projectiles and the riding one share: taking over the bullet status's hit
// effect and the body at start, the straight flight, and the wall contact.

// The bullet status on the projectile's object, with its hit-effect template copied into
// `hitEffect`; null (and `hitEffect` left as it is) when the object has none.
engine::BulletStatus* takeOverBulletStatus(engine::Behaviour& self,
                                           engine::Ref<engine::GameObject>& hitEffect) {
    auto* status = self.getComponent<engine::BulletStatus>();
    if (status) hitEffect = status->hitEffect;
    return status;
}

// Makes the Rigidbody on the projectile's object kinematic, so that only code moves it.
void makeKinematic(engine::Behaviour& self) {
    if (auto* body = self.getComponent<engine::Rigidbody>()) body->isKinematic = true;
}

// One frame of flight: `relativeDirection` turned by the world rotation, times `speed` and
// `seconds`, added to the world position.
void fly(engine::Transform& t, glm::vec3 relativeDirection, float speed, float seconds) {
    t.setPosition(t.position() + t.rotation() * relativeDirection * (speed * seconds));
}

// Whether a contact is with a wall (the "Wall" tag on the other collider's object).
bool isWall(const engine::Collider& other) {
    return other.gameObject().compareTag("Wall");
}

// A copy of `effect` at the projectile's position and rotation; nothing when it is unset.
void spawnAt(engine::Behaviour& self, const engine::Ref<engine::GameObject>& effect) {
    engine::GameObject* original = effect.get();
    if (!original) return;
    const engine::Transform& t = self.transform();
    self.engine().instantiate(*original, t.position(), t.rotation());
}

// A flying projectile meeting a wall: the hit effect, then the explosion when the status's
// settings enable it (which clears them, so a second wall contact does not explode again),
// then the removal of the projectile at the end of the frame.
void hitWall(engine::Behaviour& self, const engine::Ref<engine::GameObject>& hitEffect,
             engine::BulletStatus* status) {
    spawnAt(self, hitEffect);
    if (status && status->bombHitSetting.enable) status->explosionDamage();
    self.engine().destroy(self.gameObject());
}

}  // namespace

// ---- BulletShotC ----

void BulletShotC::describe(engine::TypeInfo<BulletShotC>& t) {
    t.name("BulletShotC")
        .field("Speed", &BulletShotC::Speed)
        .field("relativeDirection", &BulletShotC::relativeDirection)
        .field("duration", &BulletShotC::duration)
        .field("shooterTag", &BulletShotC::shooterTag)
        .field("hitEffect", &BulletShotC::hitEffect);
}

void BulletShotC::takeOverStatus() {
    if (tookOver_) return;
    tookOver_ = true;
    status_ = takeOverBulletStatus(*this, hitEffect);
}

void BulletShotC::start() {
    takeOverStatus();
    makeKinematic(*this);
    engine().destroy(gameObject(), duration);
}

void BulletShotC::update() {
    fly(transform(), relativeDirection, Speed, engine().time().deltaTime());
}

void BulletShotC::onTriggerEnter(engine::Collider& other) {
    if (!isWall(other)) return;
    takeOverStatus();
    hitWall(*this, hitEffect, status_.get());
}

// ---- DelayBulletMove ----

void DelayBulletMove::describe(engine::TypeInfo<DelayBulletMove>& t) {
    t.name("DelayBulletMove")
        .field("delay", &DelayBulletMove::delay)
        .field("speed", &DelayBulletMove::speed)
        .field("relativeDirection", &DelayBulletMove::relativeDirection)
        .field("duration", &DelayBulletMove::duration)
        .field("shooterTag", &DelayBulletMove::shooterTag)
        .field("hitEffect", &DelayBulletMove::hitEffect)
        .field("moving", &DelayBulletMove::moving);
}

void DelayBulletMove::takeOverStatus() {
    if (tookOver_) return;
    tookOver_ = true;
    status_ = takeOverBulletStatus(*this, hitEffect);
}

void DelayBulletMove::start() {
    takeOverStatus();
    makeKinematic(*this);
    startRoutine(launch());
}

engine::Routine DelayBulletMove::launch() {
    co_await engine::wait(delay);
    moving = true;
    engine().destroy(gameObject(), duration);
}

void DelayBulletMove::update() {
    if (!moving) return;
    fly(transform(), relativeDirection, speed, engine().time().deltaTime());
}

void DelayBulletMove::onTriggerEnter(engine::Collider& other) {
    // Waiting or flying alike.
    if (!isWall(other)) return;
    takeOverStatus();
    hitWall(*this, hitEffect, status_.get());
}

// ---- BulletSetParentC ----

void BulletSetParentC::describe(engine::TypeInfo<BulletSetParentC>& t) {
    t.name("BulletSetParentC")
        .field("duration", &BulletSetParentC::duration)
        .field("penetrate", &BulletSetParentC::penetrate)
        .field("hitEffect", &BulletSetParentC::hitEffect)
        .field("setRotation", &BulletSetParentC::setRotation)
        .field("rotationSetTo", &BulletSetParentC::rotationSetTo);
}

engine::BulletStatus* BulletSetParentC::takeOverStatus() {
    if (tookOver_) return getComponent<engine::BulletStatus>();
    tookOver_ = true;
    return takeOverBulletStatus(*this, hitEffect);
}

void BulletSetParentC::start() {
    engine::BulletStatus* status = takeOverStatus();
    engine::Transform& self = transform();
    if (setRotation) self.setEulerAngles(rotationSetTo);
    engine::GameObject* shooter = status ? status->shooter.get() : nullptr;
    if (shooter) {
        engine::Transform& carrier = shooter->transform();
        self.setParent(&carrier, true);
        const glm::vec3 p = self.position();
        self.setPosition({p.x, p.y, carrier.position().z});
    } else {
        // A template used without a shooter: a content fault; it stays where it was spawned.
        engine().log().warning("BulletSetParentC on '" + gameObject().name() +
                               "' has no shooter to ride on");
    }
    engine().destroy(gameObject(), duration);
}

void BulletSetParentC::onTriggerEnter(engine::Collider& other) {
    if (penetrate || !isWall(other)) return;
    takeOverStatus();
    spawnAt(*this, hitEffect);
    engine().destroy(gameObject());
}

// ---- Bullet ----

void Bullet::describe(engine::TypeInfo<Bullet>& t) {
    t.name("Bullet").field("lifeTime", &Bullet::lifeTime);
}

void Bullet::start() {
    engine().destroy(gameObject(), lifeTime);
}

void Bullet::onCollisionEnter(engine::Collision&) {
    // Whatever it touches, the ground included (a second contact before the removal asks
    // for the same removal again, which changes nothing).
    engine().destroy(gameObject());
}

// ---- BulletChildGetDamageC ----

void BulletChildGetDamageC::describe(engine::TypeInfo<BulletChildGetDamageC>& t) {
    t.name("BulletChildGetDamageC").field("master", &BulletChildGetDamageC::master);
}

void BulletChildGetDamageC::start() {
    engine::GameObject* from = master.get();
    auto* source = from ? from->getComponent<engine::BulletStatus>() : nullptr;
    auto* own = getComponent<engine::BulletStatus>();
    if (!source || !own) return;
    own->totalDamage = source->totalDamage;
    own->shooterTag = source->shooterTag;
}

}  // namespace outrider
