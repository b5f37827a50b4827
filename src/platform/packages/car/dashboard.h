#pragma once
// The driving dashboard on a UI object: while bound to a car that is still there it shows
// the car's speed, "<n> km/h" rounded to whole numbers, in `speedText` every frame. A car
// that goes away unbinds it and clears the text.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {

class CarController;
class Text;

class Dashboard : public Behaviour {
public:
    Ref<Text> speedText;

    void bindVehicle(CarController& car);
    CarController* vehicle() const { return car_.get(); }

    void update() override;

    static void describe(TypeInfo<Dashboard>& t);

private:
    void show();

    Ref<CarController> car_;
    bool bound_ = false;
};

}  // namespace engine
