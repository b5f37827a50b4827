#pragma once
// The base of every collider. Physics adds the shapes (box, sphere, capsule, the character
// controller) and the simulation; the engine core only needs a collider's object, whether it
// is a trigger and whether it is switched on. A collider is a behaviour so that it takes part
// in the world exactly while it is live: its `onEnable` and `onDisable` are where physics adds
// and removes it, and disabling it, deactivating its object or removing it ends its contacts.
//
// The base type has no shape and no name in scene files; tests use it with injected contacts.
#include "platform/core/behaviour.h"

namespace engine {

class Collider : public Behaviour {
public:
    bool isTrigger = false;

    static void describe(TypeInfo<Collider>& t);
};

}  // namespace engine
