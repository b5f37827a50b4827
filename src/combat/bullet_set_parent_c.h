#pragma once
// BulletSetParentC: a projectile that does not fly but rides on its shooter (a sword swing's
// arc, a shield aura): at start it becomes a child of the shooter named by the bullet status,
// moved onto the shooter's world z, and lives `duration` seconds. A wall ("Wall" tag) removes
// it with its hit effect, unless it passes through (`penetrate`). It never explodes.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

namespace engine {
class BulletStatus;
}

namespace outrider {

class BulletSetParentC : public engine::Behaviour {
public:
    float duration = 1;      // life time, seconds from start
    bool penetrate = false;  // walls have no effect when set
    // Runtime state: copied from the bullet status at start, spawned at a wall contact.
    engine::Ref<engine::GameObject> hitEffect;
    bool setRotation = false;      // force the world orientation at start
    glm::vec3 rotationSetTo{0.f};  // that orientation, Euler degrees

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeInfo<BulletSetParentC>& t);

private:
    // Copies the bullet status's hit effect once: at start, or at a wall contact that physics
    // reports before the first start. Returns the status (null when there is none).
    engine::BulletStatus* takeOverStatus();

    bool tookOver_ = false;
};

}  // namespace outrider
