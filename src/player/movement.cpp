/*
 * Registers the two settings by name, so that scene data can hold them.
 */
#include "player/movement.h"

#include "platform/core/game_object.h"
#include "platform/packages/joystick/joystick.h"

namespace outrider {

void Movement::describe(engine::TypeInfo<Movement>& t) {
    t.name("Movement").field("speed", &Movement::speed).field("moveJoy", &Movement::moveJoy);
}

}  // namespace outrider
