#include "platform/packages/riding/rider.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"

namespace engine {

namespace {

constexpr float kDismountSide = 1.2f;  // metres to the mount's left
// The ray that finds the ground beside a mount starts this far above the mount's origin
// and reaches this far.
constexpr float kGroundProbeHeight = 2.5f;
constexpr float kGroundProbeReach = 8.f;
constexpr int kGroundProbeHits = 8;  // colliders of the rider or the mount it looks past

float smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

bool inTree(const GameObject& o, const Transform& root) {
    return &o.transform() == &root || o.transform().isChildOf(root);
}

// Upright, facing the way `rotation` faces in the ground plane.
glm::quat upright(const glm::quat& rotation) {
    glm::vec3 f = rotation * glm::vec3(0.f, 0.f, 1.f);
    f.y = 0;
    if (glm::length(f) < 1e-4f) f = glm::vec3(0.f, 0.f, 1.f);
    return lookRotation(glm::normalize(f));
}

// Removal asked for the mount's object, or for one above it, this frame.
bool goingAway(const Mount& m) {
    if (m.removalPending()) return true;
    for (const Transform* t = &m.transform(); t; t = t->parent())
        if (t->gameObject().removalPending()) return true;
    return false;
}

}  // namespace

void Rider::describe(TypeInfo<Rider>& t) {
    t.name("Rider")
        .field("mountReach", &Rider::mountReach)
        .field("mountDuration", &Rider::mountDuration)
        .field("dismountDuration", &Rider::dismountDuration)
        .field("storedMount", &Rider::storedMount)
        .field("animator", &Rider::animator)
        .method("mountToggle", &Rider::mountToggle);
}

bool Rider::canDismount() const {
    const Mount* m = mount_.get();
    return phase_ == Phase::Mounted && m && m->allowDismount;
}

void Rider::refresh() {
    canMount = false;
    inReach_.reset();
    if (phase_ != Phase::OnFoot) return;
    const glm::vec3 at = transform().position();
    const float reach2 = mountReach * mountReach;
    Mount* nearest = nullptr;
    float best = 0;
    for (Mount* m : Mount::liveMounts(engine())) {
        if (m->isRidden() || &m->gameObject() == &gameObject() || goingAway(*m)) continue;
        const glm::vec3 d = m->transform().position() - at;
        const float d2 = d.x * d.x + d.z * d.z;
        if (d2 <= reach2 && (!nearest || d2 < best)) {
            nearest = m;
            best = d2;
        }
    }
    inReach_ = nearest;
    canMount = nearest != nullptr;
}

void Rider::mountToggle() {
    refresh();
    if (canMount && !isMounted() && !isOnMount()) {
        sequence_ = startRoutine(mounting(inReach_));
    } else if (canDismount()) {
        sequence_ = startRoutine(dismounting());
    } else if (!canMount && !isMounted()) {
        if (Mount* m = storedMount.get()) m->callTo(transform().position());
    }
}

Routine Rider::mounting(Ref<Mount> target) {
    Mount* m = target.get();
    if (!m) co_return;
    phase_ = Phase::Mounting;
    mount_ = target;
    m->rider_ = this;
    m->coming_ = false;
    storedMount = target;
    oldParent_ = transform().parent();
    canMount = false;
    inReach_.reset();
    setController(false);
    play("Mount");
    fromPosition_ = transform().position();
    fromRotation_ = transform().rotation();
    sequenceStart_ = engine().time().time();
    co_await wait(mountDuration);
    sequence_ = {};
    if (mount_)
        seat();
    else
        dropOff();
}

Routine Rider::dismounting() {
    phase_ = Phase::Dismounting;
    stopRoutine(watch_);
    watch_ = {};
    play("Dismount");
    transform().setParent(oldParent_.get(), true);
    fromPosition_ = transform().position();
    fromRotation_ = transform().rotation();
    sequenceStart_ = engine().time().time();
    co_await wait(dismountDuration);
    sequence_ = {};
    standUp();
}

// Runs at the end of every frame while seated: a removal of the mount asked for this frame
// would take the rider with it at the frame's end, so the rider gets off first.
Routine Rider::watchMount() {
    while (phase_ == Phase::Mounted) {
        co_await endOfFrame();
        if (phase_ != Phase::Mounted) break;
        if (const Mount* m = mount_.get(); !m || goingAway(*m)) {
            watch_ = {};
            dropOff();
            co_return;
        }
    }
    watch_ = {};
}

void Rider::seat() {
    Transform* s = mount_->seatTransform();
    transform().setParent(s, false);
    transform().setLocalPosition(glm::vec3(0.f));
    transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    phase_ = Phase::Mounted;
    play("Ride");
    if (gameObject().activeInHierarchy() && !gameObject().removalPending())
        watch_ = startRoutine(watchMount());
}

void Rider::standUp() {
    if (const Mount* m = mount_.get()) {
        glm::vec3 p;
        glm::quat r;
        besideMount(*m, p, r);
        transform().setPosition(p);
        transform().setRotation(r);
    } else {
        transform().setRotation(upright(transform().rotation()));
    }
    setController(true);
    release();
}

void Rider::dropOff() {
    if (phase_ == Phase::OnFoot) return;
    stopRoutine(sequence_);
    stopRoutine(watch_);
    sequence_ = {};
    watch_ = {};
    switch (phase_) {
        case Phase::Mounting:  // back where it stood before it began to get on
            transform().setPosition(fromPosition_);
            transform().setRotation(upright(fromRotation_));
            setController(true);
            release();
            break;
        case Phase::Mounted:
            transform().setParent(oldParent_.get(), true);
            standUp();
            break;
        default:
            standUp();
            break;
    }
}

void Rider::release() {
    if (Mount* m = mount_.get(); m && m->rider_.get() == this) m->rider_.reset();
    mount_.reset();
    oldParent_.reset();
    phase_ = Phase::OnFoot;
}

void Rider::glide() {
    const bool on = phase_ == Phase::Mounting;
    const float duration = on ? mountDuration : dismountDuration;
    const double elapsed = engine().time().time() - sequenceStart_;
    const float t = duration > 0 ? smooth(static_cast<float>(elapsed / duration)) : 1.f;
    const Mount* m = mount_.get();
    if (!m) return;
    glm::vec3 p;
    glm::quat r;
    if (on) {
        const Transform* s = m->seatTransform();
        p = s->position();
        r = s->rotation();
    } else {
        besideMount(*m, p, r);
    }
    transform().setPosition(glm::mix(fromPosition_, p, t));
    transform().setRotation(glm::slerp(fromRotation_, r, t));
}

void Rider::besideMount(const Mount& m, glm::vec3& position, glm::quat& rotation) const {
    const Transform& mt = m.transform();
    rotation = upright(mt.rotation());
    const glm::vec3 right = rotation * glm::vec3(1.f, 0.f, 0.f);
    const glm::vec3 base = mt.position();
    position = base - right * kDismountSide;
    position.y = base.y;
    const Physics* physics = engine().findService<Physics>();
    if (!physics) return;
    // Straight down onto the ground, looking past the rider's and the mount's own colliders.
    glm::vec3 origin = position + glm::vec3(0.f, kGroundProbeHeight, 0.f);
    const glm::vec3 down(0.f, -1.f, 0.f);
    float reach = kGroundProbeReach;
    for (int i = 0; i < kGroundProbeHits && reach > 0; ++i) {
        const auto hit = physics->raycast(origin, down, reach, QueryTriggers::Ignore);
        if (!hit) return;
        const GameObject* o = hit->gameObject();
        if (!o || (!inTree(*o, transform()) && !inTree(*o, mt))) {
            position.y = hit->point.y;
            return;
        }
        // Just inside what was hit: a ray starting inside a collider does not hit it.
        reach -= hit->distance + 1e-3f;
        origin = hit->point + down * 1e-3f;
    }
}

void Rider::setController(bool on) {
    if (auto* cc = getComponent<CharacterController>()) cc->setEnabled(on);
}

Animator* Rider::currentAnimator() const {
    if (Animator* a = animator.get()) return a;
    return getComponent<Animator>();
}

void Rider::play(std::string_view state) {
    Animator* a = currentAnimator();
    if (!a) return;
    const auto& layers = a->controller.layers;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].stateIndex(state) >= 0) {
            a->play(state, static_cast<int>(i));
            return;
        }
    }
}

void Rider::onEnable() {
    // Back after a deactivation (which ended the watch) or a disable: watch again.
    if (phase_ != Phase::Mounted) return;
    stopRoutine(watch_);
    watch_ = startRoutine(watchMount());
}

void Rider::onDisable() {
    // Disabling the component alone leaves its routines running; deactivating the object
    // ends them, so a sequence under way is finished at once. Removal is onDestroy's.
    if (gameObject().activeInHierarchy() || gameObject().removalPending()) return;
    watch_ = {};
    if (phase_ == Phase::Mounting) {
        sequence_ = {};
        if (mount_)
            seat();
        else
            dropOff();
    } else if (phase_ == Phase::Dismounting) {
        sequence_ = {};
        standUp();
    }
}

void Rider::onDestroy() {
    if (phase_ == Phase::OnFoot) return;
    if (gameObject().removalPending())
        release();  // it goes (with its mount, or alone): only the claim is left to undo
    else
        dropOff();  // the Rider alone goes: the character is left on foot
}

void Rider::update() {
    if (phase_ != Phase::OnFoot && !mount_) dropOff();  // the mount went away
    refresh();
}

void Rider::lateUpdate() {
    if (inSequence()) glide();
    refresh();
}

}  // namespace engine
