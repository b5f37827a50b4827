// The world's entries: colliders going in and out, their roles, poses and bodies.
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/number_text.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"

namespace engine {

using physics::Entry;
using physics::Role;

namespace {

// Refuses pairs of the same owner and ignored pairs, on top of the group filter.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const Physics::Impl& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept each other, so a bit added to one role's mask has no effect until
        // the other role's mask answers it.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // The user pointer holds the owner that resolveRole chose, so the colliders that move with
        // one body or controller do not collide among themselves.
        if (a->getUserPointer() == b->getUserPointer()) return false;
        return !world_.ignoring(a->getUserIndex(), b->getUserIndex());
    }

private:
    const Physics::Impl& world_;
};

// The default takes in kinematic bodies, controllers and followers: whatever is solid and moved
// from outside the solver.
int groupOf(Role r) {
    switch (r) {
        case Role::Static:
            return physics::kGroupStatic;
        case Role::Trigger:
            return physics::kGroupTrigger;
        case Role::CarriedTrigger:
            return physics::kGroupTrigger | physics::kGroupCarried;
        case Role::Dynamic:
            return physics::kGroupDynamic;
        default:
            return physics::kGroupMover;
    }
}

// Must stay symmetric with groupOf, since the filter asks both sides. A carried trigger meets
// scenery because Static accepts kGroupCarried, while a plain trigger does not, having only the
// trigger bit. Neither kind of trigger lists kGroupTrigger, so triggers do not meet each other.
int maskOf(Role r) {
    using namespace physics;
    switch (r) {
        case Role::Static:
            return kGroupDynamic | kGroupCarried;
        case Role::Trigger:
            return kGroupDynamic | kGroupMover;
        case Role::CarriedTrigger:
            return kGroupStatic | kGroupDynamic | kGroupMover;
        case Role::Dynamic:
            return kGroupSolid | kGroupTrigger;
        default:
            return kGroupDynamic | kGroupTrigger;
    }
}

// What the contact scan and the filters read straight off Bullet's object, without going to
// the entry: its slot, its serial, whether it is a trigger, and its owner.
void tag(btCollisionObject& o, const Entry& e, std::int32_t slot) {
    // Has to run before the object is added to the world: the broadphase can ask PairFilter about
    // it while it goes in, and the filter reads the slot and the owner from here.
    o.setUserIndex(slot);
    o.setUserIndex2(static_cast<int>(e.serial));
    o.setUserIndex3(physics::isTrigger(e.role) ? 1 : 0);
    o.setUserPointer(const_cast<GameObject*>(e.owner));
}

// Skips `leaving`, a component that is being removed but may still be listed on its object, so
// that roles come out as if it were already gone.
template <class T>
T* componentOn(const GameObject& o, const Component* leaving) {
    for (T* c : o.getComponents<T>())
        if (c != leaving) return c;
    return nullptr;
}

}  // namespace

Physics::Impl::Impl(Log& l) : log(l) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), config.get());
    // The pair cache keeps only a plain pointer to the filter, so the filter has to live as long
    // as the world uses it.
    filter = std::make_unique<PairFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Scenery does not move by itself: its bounding boxes are refreshed when code moves it.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(physics::toBt(gravity));
    // Equal epochs leave no span between them, so no pose counts as moved by a write-back before
    // the first step has run.
    writebackEpoch = codeEpoch = Transform::advancePoseEpoch();
}

// Links live inside the colliders, which may outlast this world, so each is set back to kOut. A
// waiting link is touched only if its collider still exists.
Physics::Impl::~Impl() {
    for (Entry& e : entries)
        if (e.collider) {
            e.link->slot = PhysicsLink::kOut;
            unbuild(e);
        }
    for (auto& [ref, link] : pending)
        if (ref) link->slot = PhysicsLink::kOut;
}

PhysicsLink* Physics::Impl::linkOf(Collider& c) {
    if (auto* s = dynamic_cast<ShapeCollider*>(&c)) return &s->link_;
    if (auto* cc = dynamic_cast<CharacterController*>(&c)) return &cc->link_;
    return nullptr;
}

// Only a collider that is out gets queued. One switched off and on again while waiting is listed
// twice, which is harmless: flushPending puts it in at the first mention and skips the second, as
// its slot is no longer kPending.
void Physics::Impl::enable(Collider& c, PhysicsLink& link) {
    if (link.slot != PhysicsLink::kOut) return;
    link.slot = PhysicsLink::kPending;
    pending.emplace_back(Ref<Collider>(c), &link);
}

void Physics::Impl::disable(Collider& c, PhysicsLink& link) {
    // Its mention in `pending` stays behind; flushPending passes over it because the state has
    // changed.
    if (link.slot == PhysicsLink::kPending) link.slot = PhysicsLink::kOut;
    if (link.slot < 0) return;
    const std::int32_t slot = link.slot;
    Entry& e = entry(slot);
    // Comes before the entry is cleared, as it needs e.body to hand the simulated velocities back
    // to the Rigidbody.
    unbuild(e);
    // Gives up the body, so that the next solid collider on that object to have its role resolved
    // can drive it.
    if (e.body) e.body->driver_ = -1;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), slot), bodies.end());
    const bool hadPairs = e.pairs != 0;
    // Exits are worked out before the slot is freed and sent after, so that hooks they
    // reach may bring colliders into the world (and reuse the slot) safely.
    std::vector<physics::OwedExit> exits;
    if (hadPairs) exits = endPairsOf(slot, c);
    link.slot = PhysicsLink::kOut;
    e = Entry{};
    watched[static_cast<std::size_t>(slot)] = nullptr;
    freeSlots.push_back(slot);
    if (exits.empty()) return;
    // While the collider or its object is being removed, the exits wait in owedExits, and
    // `removing` sends them when it is called for this collider.
    if (c.removalPending() || c.gameObject().removalPending()) {
        owedExits.insert(owedExits.end(), exits.begin(), exits.end());
        return;
    }
    // Both ends are checked on every turn, since the hook of an earlier exit may have destroyed
    // either of them.
    for (const physics::OwedExit& x : exits)
        if (x.trigger && x.other)
            c.engine().dispatchTrigger(TriggerPhase::Exit, *x.trigger, *x.other);
}

void Physics::Impl::removing(Engine& engine, Component& c) {
    if (auto* collider = dynamic_cast<Collider*>(&c)) {
        const ObjectId id = collider->id();
        for (std::size_t i = 0; i < owedExits.size();) {
            if (owedExits[i].removed != id) {
                ++i;
                continue;
            }
            // Copied and erased before the hook runs, because the hook may itself change
            // owedExits. The index stays put, as the next element has moved into its place.
            const physics::OwedExit owed = owedExits[i];
            owedExits.erase(owedExits.begin() + static_cast<std::ptrdiff_t>(i));
            if (owed.trigger && owed.other)
                engine.dispatchTrigger(TriggerPhase::Exit, *owed.trigger, *owed.other);
        }
        if (PhysicsLink* link = linkOf(*collider)) {
            if (link->slot >= 0) disable(*collider, *link);
            link->slot = PhysicsLink::kOut;
            if (link->ignores) {
                const std::uint64_t key = physics::idKey(id);
                for (auto it = ignored.begin(); it != ignored.end();) {
                    if (it->first != key && it->second != key) {
                        ++it;
                        continue;
                    }
                    const std::uint64_t other = it->first == key ? it->second : it->first;
                    // Undoes the packing of the key: the upper 32 bits are the first field and the
                    // lower 32 the second, so 0x0000000500000002 gives {5, 2}.
                    const ObjectId otherId{static_cast<std::uint32_t>(other >> 32),
                                           static_cast<std::uint32_t>(other)};
                    // The partner's count drops with the pair, if the partner still exists. Once
                    // it reaches 0, `ignoring` can answer for that collider without a lookup in
                    // the set.
                    if (auto* o = dynamic_cast<Collider*>(objectdb::resolve(otherId)))
                        if (PhysicsLink* l = linkOf(*o)) --l->ignores;
                    it = ignored.erase(it);
                }
                link->ignores = 0;
            }
        }
        // A plain collider is done here. A CharacterController goes on, because other colliders on
        // or below its object may take their role from it.
        if (!dynamic_cast<CharacterController*>(collider)) return;
    }
    // A Rigidbody or a CharacterController going changes what its object's colliders are.
    if (!dynamic_cast<Rigidbody*>(&c) && !dynamic_cast<CharacterController*>(&c)) return;
    const GameObject* o = &c.gameObject();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // The owner test finds colliders further down that move with this object, the other one
        // those that sit on it. Passing `c` to rebuild keeps the departing component from being
        // chosen again.
        if (e.collider && (e.owner == o || &e.collider->gameObject() == o))
            rebuild(static_cast<std::int32_t>(i), &c);
    }
}

void Physics::Impl::flushPending() {
    if (pending.empty()) return;
    pendingScratch.clear();
    // The batch is swapped out first, so a collider enabled during the loop joins the next batch
    // instead of growing the list being walked.
    pendingScratch.swap(pending);
    // Grown once here rather than while Bullet's objects are made, so that those lie close
    // together in memory (Bullet walks all of them every step).
    const std::size_t wanted = entries.size() + pendingScratch.size();
    // An upper bound that does not subtract the free slots: with 10 entries, 3 free slots and 5
    // waiting colliders it reserves 15, though 12 would do. If the free slots cover the batch,
    // nothing grows.
    if (freeSlots.size() < pendingScratch.size() && entries.capacity() < wanted) {
        entries.reserve(wanted);
        watched.reserve(wanted);
    }
    for (auto& [ref, link] : pendingScratch) {
        Collider* c = ref.get();
        // The reference is tested before the link is read, because the link lies inside the
        // collider and dies with it.
        if (!c || link->slot != PhysicsLink::kPending) continue;
        if (!c->isActiveAndEnabled()) {
            // Back to kOut rather than left pending, or a later enable would return early and the
            // collider would stay out.
            link->slot = PhysicsLink::kOut;
            continue;
        }
        materialize(*c, *link);
    }
    pendingScratch.clear();
}

// Reuses the slot freed last, or else grows `entries` and `watched` together, since one index
// serves both. Growing can move the entries, so an Entry reference taken before this call must not
// be used after it.
std::int32_t Physics::Impl::allocateSlot() {
    if (!freeSlots.empty()) {
        const std::int32_t slot = freeSlots.back();
        freeSlots.pop_back();
        return slot;
    }
    entries.emplace_back();
    watched.push_back(nullptr);
    return static_cast<std::int32_t>(entries.size() - 1);
}

void Physics::Impl::materialize(Collider& c, PhysicsLink& link) {
    const std::int32_t slot = allocateSlot();
    Entry& e = entry(slot);
    e = Entry{};
    e.collider = &c;
    e.link = &link;
    e.transform = &c.transform();
    watched[static_cast<std::size_t>(slot)] = e.transform;
    // The serial is given once and kept when the collider leaves and returns, so its place in the
    // event order and in raycast ties does not change.
    if (!link.serial) link.serial = nextSerial++;
    e.serial = link.serial;
    link.slot = slot;
    // The role comes before the build, which picks the kind of Bullet object, its group and its
    // mask from it.
    resolveRole(e, slot, nullptr);
    build(e, slot);
}

// Decides how a collider takes part: controller first, then a Rigidbody on its own object, then
// the nearest body or controller above, and otherwise scenery or a plain trigger. It appends to
// `bodies` without looking for the slot there, so a caller resolving a role again must first take
// the slot out, as rebuild does.
void Physics::Impl::resolveRole(Entry& e, std::int32_t slot, const Component* leaving) {
    Collider& c = *e.collider;
    const GameObject& o = c.gameObject();
    const bool trigger = c.isTrigger;
    e.body = nullptr;
    e.followsBody = false;
    e.owner = &o;
    if (dynamic_cast<CharacterController*>(&c)) {
        e.role = Role::Controller;
        return;
    }
    if (Rigidbody* rb = componentOn<Rigidbody>(o, leaving)) {
        // One solid collider drives each Rigidbody, the first to claim it. With two boxes on one
        // object, the first becomes the body and the second a Follower that is moved along with
        // it.
        if (!trigger && (rb->driver_ < 0 || rb->driver_ == slot)) {
            e.role = rb->isKinematic ? Role::Kinematic : Role::Dynamic;
            e.body = rb;
            rb->driver_ = slot;
            bodies.push_back(slot);
            return;
        }
        e.role = trigger ? Role::CarriedTrigger : Role::Follower;
        e.followsBody = true;
        return;
    }
    // A collider on a controller's object, or anywhere below a body or controller, moves
    // with it.
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        // The walk starts at the object itself, where only a controller can still match, as a
        // Rigidbody there was handled above.
        const GameObject& up = t->gameObject();
        const bool body = componentOn<Rigidbody>(up, leaving) != nullptr;
        if (body || componentOn<CharacterController>(up, leaving)) {
            e.owner = &up;
            e.role = trigger ? Role::CarriedTrigger : Role::Follower;
            // True only under a Rigidbody: syncPoses uses it to let a collider follow poses moved
            // by the write-back, which moves bodies and not controllers.
            e.followsBody = body;
            return;
        }
    }
    e.role = trigger ? Role::Trigger : Role::Static;
}

void Physics::Impl::build(Entry& e, std::int32_t slot) {
    // Kept so that syncPoses can tell a change of scale, which needs a new shape, from a plain
    // move.
    e.scale = e.transform->lossyScale();
    e.params = physics::paramsOf(*e.collider, e.scale);
    e.shape = physics::makeShape(e.params);
    const btTransform pose = physics::shapePose(e);
    const int group = groupOf(e.role), mask = maskOf(e.role);
    if (e.role == Role::Dynamic || e.role == Role::Kinematic) {
        Rigidbody& rb = *e.body;
        const bool dynamic = e.role == Role::Dynamic;
        if (dynamic && !(rb.mass > 0))
            log.warning("physics: Rigidbody on '" + rb.gameObject().name() + "' has a mass of " +
                        shortNumber(rb.mass) + "; it is simulated as 1 kg");
        const float mass = dynamic ? physics::massOf(rb) : 0.f;
        btVector3 inertia(0, 0, 0);
        if (dynamic) e.shape->calculateLocalInertia(mass, inertia);
        // There is no motion state: syncPoses and writeBack carry the poses between the transform
        // and the body.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
        info.m_startWorldTransform = pose;
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        if (dynamic) {
            // Together with the saving in unbuild, this carries a body's motion through a rebuild.
            body->setLinearVelocity(physics::toBt(rb.velocity_));
            body->setAngularVelocity(physics::toBt(rb.angularVelocity_));
        } else {
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        tag(*body, e, slot);
        // The raw value, not the one from massOf: with a mass of 0 the body weighs 1, and storing
        // that 1 would make applyBodies see a difference and set the mass again at every step.
        e.mass = rb.mass;
        e.useGravity = !rb.useGravity;  // forces applyBodies to set gravity and damping
        e.drag = e.angularDrag = -1;
        world->addRigidBody(body.get(), group, mask);
        e.object = std::move(body);
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(e.shape.get());
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
    int flags = object->getCollisionFlags();
    switch (e.role) {
        case Role::Static:
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            object->setActivationState(ISLAND_SLEEPING);
            break;
        case Role::Trigger:
            flags |=
                btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
            object->setActivationState(ISLAND_SLEEPING);
            break;
        case Role::CarriedTrigger:
            // Awake, like a mover, so that Bullet tests its pairs with sleeping scenery and
            // keeps its bounding box up to date as it moves.
            flags |=
                btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
            object->setActivationState(DISABLE_DEACTIVATION);
            break;
        default:  // movers stay active so that their pairs with scenery and triggers are tested
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            object->setActivationState(DISABLE_DEACTIVATION);
            break;
    }
    object->setCollisionFlags(flags);
    tag(*object, e, slot);
    world->addCollisionObject(object.get(), group, mask);
    e.object = std::move(object);
}

// Takes only the Bullet side away; role, pairs and slot stay for the caller to keep or clear. A
// second call does nothing. The object goes before its shape, because it holds a plain pointer to
// it.
void Physics::Impl::unbuild(Entry& e) {
    if (!e.object) return;
    if (auto* body = btRigidBody::upcast(e.object.get());
        body && e.body && e.role == Role::Dynamic) {
        e.body->velocity_ = physics::toGlm(body->getLinearVelocity());
        e.body->angularVelocity_ = physics::toGlm(body->getAngularVelocity());
    }
    world->removeCollisionObject(e.object.get());
    e.object.reset();
    e.shape.reset();
}

// For a change of role: the slot, serial and pairs survive, but the body is released and claimed
// anew. A slot that still drives a body moves to the end of `bodies`, so a loop over that list
// must not step forward after this call.
void Physics::Impl::rebuild(std::int32_t slot, const Component* leaving) {
    Entry& e = entry(slot);
    unbuild(e);
    if (e.body) e.body->driver_ = -1;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), slot), bodies.end());
    resolveRole(e, slot, leaving);
    build(e, slot);
}

// For a change of scale only: the role stands, so the body keeps its driver and `bodies` keeps its
// order.
void Physics::Impl::rebuildShape(Entry& e, std::int32_t slot) {
    // Pairs survive: the broadphase finds the pairs of the new shape at once, and contacts
    // are matched by collider, not by Bullet's pair.
    unbuild(e);
    build(e, slot);
}

// Runs for candidate pairs of the broadphase, so the cheap tests come first. An ignored pair is
// counted on both colliders, so a zero on either side settles it without building a key.
bool Physics::Impl::ignoring(std::int32_t a, std::int32_t b) const {
    if (ignored.empty()) return false;
    const Entry& ea = entry(a);
    const Entry& eb = entry(b);
    if (!ea.link || !eb.link || !ea.link->ignores || !eb.link->ignores) return false;
    return ignored.count(ignoreKey(*ea.collider, *eb.collider)) != 0;
}

// The smaller key goes first, so both orders of a pair find the same element: keys 7 and 3 give
// (3, 7) either way.
std::pair<std::uint64_t, std::uint64_t> Physics::Impl::ignoreKey(const Collider& a,
                                                                 const Collider& b) {
    const std::uint64_t x = physics::idKey(a.id());
    const std::uint64_t y = physics::idKey(b.id());
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

}  // namespace engine
