// Dashboard: the bound car's speed as text.
#include "platform/packages/car/dashboard.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/packages/car/car_controller.h"
#include "platform/ui/graphic.h"

namespace engine {

void Dashboard::bindVehicle(CarController& car) {
    car_ = car;
    bound_ = true;
    // Shows the speed at once instead of waiting for the next update.
    show();
}

void Dashboard::update() {
    show();
}

void Dashboard::show() {
    if (!bound_) return;
    const CarController* car = car_.get();
    Text* text = speedText.get();
    if (!car) {
        // Unbinding here means the text is cleared once; later frames return at the first check
        // and leave it alone.
        bound_ = false;
        if (text) text->text.clear();
        return;
    }
    if (!text) return;
    // For example, 12.4 m/s is 44.64 km/h and shows as "45 km/h".
    const long kmh = std::lround(car->kmh());
    text->text = std::to_string(kmh) + " km/h";
}

void Dashboard::describe(TypeInfo<Dashboard>& t) {
    t.name("Dashboard").field("speedText", &Dashboard::speedText);
}

}  // namespace engine
