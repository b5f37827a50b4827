// Contacts after a step: overlaps and touches read from Bullet's manifolds, diffed against
// the pairs of the last step, buffered as events and then sent in pair order.
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

using physics::Entry;
using physics::Event;
using physics::EventKind;
using physics::Found;
using physics::Pair;
using physics::Role;

namespace {

// Solid colliders closer than this count as touching (resting contacts hover around zero).
constexpr float kTouchDistance = 0.01f;

// How fast a collider came into the contact: a simulated body's velocity as the step began
// (after the step the solver has already stopped it), a kinematic body's over the step.
glm::vec3 approachOf(const Entry& e) {
    if (e.role == Role::Dynamic) return e.approach;
    if (const auto* body = btRigidBody::upcast(e.object.get()))
        return physics::toGlm(body->getLinearVelocity());
    return glm::vec3(0.f);
}

}  // namespace

void Physics::Impl::findContacts() {
    found.clear();
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        float nearest = m->getContactPoint(0).getDistance();
        for (int p = 1; p < points; ++p)
            nearest = std::min(nearest, m->getContactPoint(p).getDistance());
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        const bool trigger = oa->getUserIndex3() != 0 || ob->getUserIndex3() != 0;
        if (trigger) {
            // Bullet keeps old points and only refreshes them, which for a body passing clean
            // through a volume leaves the entry point "deeper" on the way out. A trigger needs
            // no contact history: its points are dropped so that each step's are its own.
            m->clearManifold();
            if (nearest > 0) continue;
        }
        std::int32_t a = oa->getUserIndex(), b = ob->getUserIndex();
        auto sa = static_cast<std::uint32_t>(oa->getUserIndex2());
        auto sb = static_cast<std::uint32_t>(ob->getUserIndex2());
        if (sa > sb) std::swap(sa, sb), std::swap(a, b);
        found.push_back({(std::uint64_t{sa} << 32) | sb, a, b, trigger,
                         trigger || nearest <= kTouchDistance, m});
    }
    std::sort(found.begin(), found.end(),
              [](const Found& x, const Found& y) { return x.key < y.key; });

    // Merge with the pairs of the last step (both sorted by key).
    events.clear();
    nextPairs.clear();
    collisionsUsed = 0;
    std::size_t i = 0, j = 0;
    auto keep = [&](Pair p) {
        nextPairs.push_back(p);
        return static_cast<std::uint32_t>(nextPairs.size() - 1);
    };
    auto report = [&](const Pair& p, EventKind kind, std::uint32_t index) {
        events.push_back({kind, index, p.first, p.second});
    };
    while (i < found.size() || j < pairs.size()) {
        if (j < pairs.size() && !pairs[j].alive) {
            ++j;
            continue;
        }
        const std::uint64_t fk = i < found.size() ? found[i].key : UINT64_MAX;
        const std::uint64_t pk = j < pairs.size() ? pairs[j].key : UINT64_MAX;
        if (pk < fk) {  // ended since the last step
            const Pair& p = pairs[j++];
            --entry(p.a).pairs;
            --entry(p.b).pairs;
            if (p.trigger && p.reported) report(p, EventKind::Exit, 0);
            continue;
        }
        const Found& f = found[i];
        // One pair may show in more than one manifold: fold them.
        bool touching = false;
        while (i < found.size() && found[i].key == fk) touching |= found[i++].touching;
        if (pk == fk) {
            const std::uint32_t index = keep(pairs[j++]);
            const Pair& p = nextPairs[index];
            if (p.trigger) report(p, p.reported ? EventKind::Stay : EventKind::Enter, index);
            continue;
        }
        if (!touching) continue;  // solid colliders near each other but not yet meeting
        Entry& ea = entry(f.a);
        Entry& eb = entry(f.b);
        ++ea.pairs;
        ++eb.pairs;
        const bool bFirst = f.trigger && !physics::isTrigger(ea.role);
        const std::uint32_t index = keep({fk, f.a, f.b, bFirst ? eb.collider : ea.collider,
                                          bFirst ? ea.collider : eb.collider, f.trigger});
        if (f.trigger) {
            report(nextPairs[index], EventKind::Enter, index);
        } else {
            events.push_back({EventKind::Collision, index, nextPairs[index].first,
                              nextPairs[index].second, collisionRecords(f)});
        }
    }
    pairs.swap(nextPairs);
}

std::uint32_t Physics::Impl::collisionRecords(const Found& f) {
    const std::uint32_t first = collisionsUsed;
    collisionsUsed += 2;
    if (collisions.size() < collisionsUsed) collisions.resize(collisionsUsed);
    Collision& forA = collisions[first];
    Collision& forB = collisions[first + 1];
    const btPersistentManifold& m = *f.manifold;
    const bool aIsBody0 = m.getBody0()->getUserIndex() == f.a;
    const glm::vec3 va = approachOf(entry(f.a)), vb = approachOf(entry(f.b));
    forA.collider = entry(f.b).collider;
    forB.collider = entry(f.a).collider;
    forA.relativeVelocity = va - vb;
    forB.relativeVelocity = vb - va;
    forA.contacts.clear();
    forB.contacts.clear();
    for (int p = 0; p < m.getNumContacts(); ++p) {
        const btManifoldPoint& cp = m.getContactPoint(p);
        if (cp.getDistance() > kTouchDistance) continue;
        const glm::vec3 point =
            physics::toGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body 1 to body 0: toward the side it pushes.
        const glm::vec3 n = physics::toGlm(cp.m_normalWorldOnB) * (aIsBody0 ? 1.f : -1.f);
        forA.contacts.push_back({point, n});
        forB.contacts.push_back({point, -n});
    }
    return first;
}

void Physics::Impl::dispatchEvents(Engine& engine) {
    // Hooks may switch colliders off (their pairs die and owe no more events) or on (they
    // go in at the next step); nothing they do moves the pair list or the buffer.
    for (std::size_t k = 0; k < events.size(); ++k) {
        const Event ev = events[k];
        Collider* first = ev.first.get();
        Collider* second = ev.second.get();
        if (!first || !second) continue;
        if (ev.kind != EventKind::Exit && !pairs[ev.pair].alive) continue;
        switch (ev.kind) {
            case EventKind::Enter:
                pairs[ev.pair].reported = true;
                engine.dispatchTrigger(TriggerPhase::Enter, *first, *second);
                break;
            case EventKind::Stay:
                engine.dispatchTrigger(TriggerPhase::Stay, *first, *second);
                break;
            case EventKind::Exit:
                engine.dispatchTrigger(TriggerPhase::Exit, *first, *second);
                break;
            case EventKind::Collision:
                pairs[ev.pair].reported = true;
                engine.dispatchCollision(*first, *second, collisions[ev.collision],
                                         collisions[ev.collision + 1]);
                break;
        }
    }
    events.clear();
}

std::vector<physics::OwedExit> Physics::Impl::endPairsOf(std::int32_t slot, Collider& self) {
    std::vector<physics::OwedExit> exits;
    for (Pair& p : pairs) {
        if (!p.alive || (p.a != slot && p.b != slot)) continue;
        p.alive = false;
        --entry(p.a == slot ? p.b : p.a).pairs;
        if (p.trigger && p.reported) exits.push_back({self.id(), p.first, p.second});
    }
    entry(slot).pairs = 0;
    return exits;
}

}  // namespace engine
