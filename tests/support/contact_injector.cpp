/*
 * Turns contacts declared by a test into the engine's trigger and collision calls. begin and end
 * just edit the pair list; fixedStep reports from a copy of it and then writes the outcome back,
 * while componentRemoving ends pairs on the spot. A trigger exit goes out only for a pair already
 * marked as reported.
 */
#include "contact_injector.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace testworld {

using engine::Collider;
using engine::TriggerPhase;

void ContactInjector::begin(Collider& a, Collider& b) {
    for (Pair& p : pairs_)
        if (p.is(a, b)) {
            // Beginning again before the next step cancels the end, so the pair goes on with stay
            // instead of exit and enter.
            p.ending = false;
            return;
        }
    pairs_.push_back({engine::Ref<Collider>(a), engine::Ref<Collider>(b)});
}

void ContactInjector::end(Collider& a, Collider& b) {
    for (Pair& p : pairs_)
        if (p.is(a, b)) p.ending = true;
}

Collider* ContactInjector::triggerOf(Collider* a, Collider* b) {
    // When both sides are triggers, the first is used and the pair gets one dispatch.
    if (a && a->isTrigger) return a;
    if (b && b->isTrigger) return b;
    return nullptr;
}

void ContactInjector::sendExit(engine::Engine& engine, const Pair& p) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    Collider* t = triggerOf(a, b);
    if (!p.reported || !t || !a || !b) return;
    // The side still there hears the exit; the engine skips inactive objects.
    engine.dispatchTrigger(TriggerPhase::Exit, *t, t == a ? *b : *a);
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
        // Copied and erased before the exit goes out, because a hook may change pairs_ and leave
        // `p` dangling.
        const Pair ended = p;
        pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(i));
        sendExit(engine, ended);
    }
}

bool ContactInjector::usable(const Collider* c) {
    return c && c->enabled() && c->gameObject().activeInHierarchy();
}

void ContactInjector::fixedStep(engine::Engine& engine) {
    // A copy: hooks may begin or end contacts, which then count from the next step.
    std::vector<Pair> now = pairs_;
    for (Pair& p : now) {
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        if (p.ending || !usable(a) || !usable(b)) {
            sendExit(engine, p);
            // A pair ended by a disabled side is dropped too; enabling it again needs a new begin.
            p.ending = true;
            continue;
        }
        if (Collider* t = triggerOf(a, b)) {
            engine.dispatchTrigger(p.reported ? TriggerPhase::Stay : TriggerPhase::Enter, *t,
                                   t == a ? *b : *a);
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
        // Looked up again because hooks may have added or removed pairs since the copy was made.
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
