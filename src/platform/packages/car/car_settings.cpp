// CarSettings: the scene's driving settings, or the defaults.
#include "platform/packages/car/car_settings.h"

#include "platform/core/engine.h"

namespace engine {

// The defaults are built at the first call that finds no component and shared by later ones. A
// function-local static lives until the program ends, so returning a reference to it is valid.
const CarSettings& CarSettings::current(const Engine& engine) {
    if (const CarSettings* s = engine.findObjectOfType<CarSettings>(true)) return *s;
    static const CarSettings defaults;
    return defaults;
}

void CarSettings::describe(TypeInfo<CarSettings>& t) {
    t.name("CarSettings")
        .field("enterExitKey", &CarSettings::enterExitKey)
        .field("controllerType", &CarSettings::controllerType)
        .field("keepEnginesAlive", &CarSettings::keepEnginesAlive);
}

}  // namespace engine
