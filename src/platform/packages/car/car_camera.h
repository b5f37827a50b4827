#pragma once
// The driving camera rig: follows the player's car in lateUpdate, after the car has moved,
// in one of three modes:
//   Chase  behind and above the car, its yaw eased toward the car's (`followSharpness`);
//   Far    the same, further back and higher;
//   Hood   on the car at `hoodOffset`, looking where the car faces.
// `changeCamera` steps through the modes with a counter: each call adds one to
// `cameraSwitchCount`, wraps it to 0 past the last mode, and takes the mode the counter
// names (so a counter set to 10 and one call gives Chase). Without a car it stays put.
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {

class CarController;

enum class CarCameraMode { Chase = 0, Far = 1, Hood = 2 };
template <>
struct EnumNames<CarCameraMode> {
    static constexpr std::string_view names[] = {"Chase", "Far", "Hood"};
};

class CarCamera : public Behaviour {
public:
    static constexpr int kModeCount = 3;

    int cameraSwitchCount = 0;
    CarCameraMode mode = CarCameraMode::Chase;
    float chaseDistance = 6.f, chaseHeight = 2.2f;
    float farDistance = 11.f, farHeight = 4.5f;
    float lookHeight = 1.f;                 // where Chase and Far aim, above the car
    glm::vec3 hoodOffset{0.f, 1.3f, 0.6f};  // in the car's frame
    float followSharpness = 4.f;            // per second; 0 snaps to the car's yaw

    // The car to follow; the camera jumps behind it at once.
    void setPlayerCar(CarController& car);
    CarController* playerCar() const { return car_.get(); }
    void changeCamera();

    void lateUpdate() override;

    static void describe(TypeInfo<CarCamera>& t);

private:
    void place(float dt);

    Ref<CarController> car_;
    float yaw_ = 0.f;  // degrees, the chase yaw being eased toward the car's
};

}  // namespace engine
