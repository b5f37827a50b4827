/*
 * Takes one snapshot at start: a position of (1, 0, 2) with an offset of (0, 1, 0) stores (1, 1,
 * 2), and later movement leaves it unchanged.
 */
#include "player/player_controller.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"

namespace outrider {

void PlayerController::describe(engine::TypeInfo<PlayerController>& t) {
    t.name("PlayerController")
        .field("MaxRay", &PlayerController::MaxRay)
        .field("offset", &PlayerController::offset);
}

void PlayerController::start() {
    startP = transform().position() + offset;
}

}  // namespace outrider
