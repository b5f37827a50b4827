#include "contact_injector.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace testworld {

using engine::Collider;
using engine::TriggerPhase;

void ContactInjector::begin(Collider& a, Collider& b) {
    for (Pair& p : pairs_)
        if ((p.a.get() == &a && p.b.get() == &b) || (p.a.get() == &b && p.b.get() == &a)) {
            p.ending = false;
            return;
        }
    pairs_.push_back({engine::Ref<Collider>(a), engine::Ref<Collider>(b)});
}

void ContactInjector::end(Collider& a, Collider& b) {
    for (Pair& p : pairs_)
        if ((p.a.get() == &a && p.b.get() == &b) || (p.a.get() == &b && p.b.get() == &a))
            p.ending = true;
}

void ContactInjector::componentRemoving(engine::Engine& engine, engine::Component& c) {
    auto* removed = dynamic_cast<Collider*>(&c);
    if (!removed) return;
    for (std::size_t i = 0; i < pairs_.size();) {
        Pair& p = pairs_[i];
        if (p.a.get() != removed && p.b.get() != removed) {
            ++i;
            continue;
        }
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        const bool reported = p.reported;
        pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(i));
        if (reported && a && b && (a->isTrigger || b->isTrigger)) {
            Collider* t = a->isTrigger ? a : b;
            engine.dispatchTrigger(TriggerPhase::Exit, *t, t == a ? *b : *a);
        }
    }
}

bool ContactInjector::usable(const Collider* c) {
    return c && c->enabled && c->gameObject().activeInHierarchy();
}

void ContactInjector::fixedStep(engine::Engine& engine) {
    // A copy: hooks may begin or end contacts, which then count from the next step.
    std::vector<Pair> now = pairs_;
    for (Pair& p : now) {
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        const bool gone = !usable(a) || !usable(b);
        const bool trigger = (a && a->isTrigger) || (b && b->isTrigger);
        Collider* t = a && a->isTrigger ? a : b;
        Collider* other = t == a ? b : a;
        if (p.ending || gone) {
            // The side still there hears the exit; the engine skips inactive objects.
            if (p.reported && trigger && t && other)
                engine.dispatchTrigger(TriggerPhase::Exit, *t, *other);
            p.ending = true;
            continue;
        }
        if (trigger) {
            engine.dispatchTrigger(p.reported ? TriggerPhase::Stay : TriggerPhase::Enter, *t,
                                   *other);
        } else if (!p.reported) {
            engine::Collision forA, forB;
            forA.collider = b;
            forB.collider = a;
            engine.dispatchCollision(*a, *b, forA, forB);
        }
        p.reported = true;
    }
    // Keep what was added meanwhile; drop what ended.
    for (const Pair& p : now) {
        auto it = std::find_if(pairs_.begin(), pairs_.end(),
                               [&](const Pair& q) { return q.a == p.a && q.b == p.b; });
        if (it == pairs_.end()) continue;
        if (p.ending)
            pairs_.erase(it);
        else
            it->reported = p.reported;
    }
}

}  // namespace testworld
