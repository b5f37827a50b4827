#pragma once
// Unparent: an object that follows the player from scene to scene. When it starts it leaves
// its parent (keeping its world position, rotation and scale), finds the player (the object
// tagged "Player") unless `player` is set, and is kept across scene loads. Every frame, once
// the player is gone (removed, or never found), it removes its own object.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace outrider {

class Unparent : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> player;

    void start() override;
    void update() override;

    static void describe(engine::TypeInfo<Unparent>& t);
};

}  // namespace outrider
