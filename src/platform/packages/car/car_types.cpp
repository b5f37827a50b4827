/*
 * Adds the car package's four component types to the global TypeRegistry; a further component of
 * the package needs its own add line here to be registered with them.
 */
#include "platform/packages/car/car_types.h"

#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"
#include "platform/packages/car/car_camera.h"
#include "platform/packages/car/car_controller.h"
#include "platform/packages/car/car_settings.h"
#include "platform/packages/car/dashboard.h"

namespace engine {

void registerCarTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<CarController>();
    r.add<CarCamera>();
    r.add<Dashboard>();
    r.add<CarSettings>();
}

}  // namespace engine
