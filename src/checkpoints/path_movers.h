#pragma once
// Path movers: characters that walk on the navigation mesh once their level has started.
// Both movers sit disabled in the scene beside a `startNavmesh`, which enables them on the
// first press of the level's start button; their start-up runs then. Each frame they feed the
// character's animator with its walking velocity: the float "x" with the velocity's x and "y"
// with its z, the ground-plane direction a walking blend expects (the vertical component would
// stay near 0 on any walkable floor, so a walker fed with it would never play its forward
// walk).
#include <vector>

#include "platform/core/behaviour.h"

namespace engine {
class NavMeshAgent;
class Animator;
}  // namespace engine

namespace outrider {

class GameManager;

// Switches its object's path movers on when the level's start button is pressed. The click
// handler is added once, when this component starts, and never removed: later presses enable
// what is already enabled.
class startNavmesh : public engine::Behaviour {
public:
    void start() override;
    void startNM();

    static void describe(engine::TypeInfo<startNavmesh>& t);

private:
    engine::Ref<GameManager> GM;
};

// Follows one goal: the destination is the goal's position, renewed every frame.
class NM_MoveToDes : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> goal;

    void start() override;
    void update() override;

    static void describe(engine::TypeInfo<NM_MoveToDes>& t);

private:
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> anim;
};

// Walks a list of points. In order, it walks to each point once and then stands at the last;
// with `MoveToStart` it goes on from the last point back to the first, round and round; with
// `isRandom` it draws every next point at random from all but the last.
class NM_Patrol : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> points;
    bool MoveToStart = false;
    bool isRandom = false;

    void start() override;
    void update() override;

    // The point the patrol walks to next (or stands at), for tests and the debug overlay.
    int nextPoint() const { return destPoint; }

    static void describe(engine::TypeInfo<NM_Patrol>& t);

private:
    void GotoNextPoint();

    int destPoint = 0;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> anim;
};

// Below this remaining distance a patrol point counts as reached.
inline constexpr float kPatrolPointReached = 0.5f;

}  // namespace outrider
