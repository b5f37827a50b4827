#pragma once
// AvoidObject: a trigger volume the player must not touch. A collider tagged "Player"
// entering it fails the running level (`LevelManager::Failed` on the active object tagged
// "LevelManager"), on every entry; outside a running level nothing happens. The volume stays.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace outrider {

class AvoidObject : public engine::Behaviour {
public:
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeInfo<AvoidObject>& t);
};

}  // namespace outrider
