#pragma once
// Stands in for physics in tests: the test says when two colliders start and stop touching,
// and this service reports it at the next fixed step exactly as physics does after its step:
// enter when a pair begins, stay on every later step while it lasts, exit when it ends or
// when either side is disabled, deactivated or removed. A pair with a trigger gives trigger
// hooks; two solid colliders give the collision hook once, when they meet.
#include <vector>

#include "platform/core/collider.h"
#include "platform/core/service.h"

namespace testworld {

class ContactInjector final : public engine::Service {
public:
    void begin(engine::Collider& a, engine::Collider& b);
    void end(engine::Collider& a, engine::Collider& b);
    void fixedStep(engine::Engine& engine) override;
    // A removed collider's pairs end at once: the side still there hears the exit.
    void componentRemoving(engine::Engine& engine, engine::Component& c) override;
    std::size_t overlapping() const { return pairs_.size(); }

private:
    struct Pair {
        engine::Ref<engine::Collider> a, b;
        bool reported = false;  // its enter has been delivered
        bool ending = false;
        bool is(const engine::Collider& x, const engine::Collider& y) const {
            return (a.get() == &x && b.get() == &y) || (a.get() == &y && b.get() == &x);
        }
    };
    static bool usable(const engine::Collider* c);
    // The trigger side of a pair with a trigger (null without one), and the exit it ends with.
    static engine::Collider* triggerOf(engine::Collider* a, engine::Collider* b);
    static void sendExit(engine::Engine& engine, const Pair& p);
    std::vector<Pair> pairs_;
};

}  // namespace testworld
