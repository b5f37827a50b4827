// CarCamera: placing the driving camera behind, above or on the player's car.
#include "platform/packages/car/car_camera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/packages/car/car_controller.h"

namespace engine {

namespace {

// The car's heading as a yaw in degrees (0 along +z, positive toward +x).
float yawOf(const Transform& t) {
    const glm::vec3 f = t.forward();
    // A car pointing almost straight up or down has no usable ground heading, so it reads as yaw
    // 0.
    if (f.x * f.x + f.z * f.z < 1e-10f) return 0.f;
    return glm::degrees(std::atan2(f.x, f.z));
}

// `angle` brought into (-180, 180].
float wrapDegrees(float angle) {
    // `fmod` keeps the sign and leaves a value within (-360, 360), so one correction is enough:
    // 270 becomes -90, and -180 becomes 180.
    angle = std::fmod(angle, 360.f);
    if (angle > 180.f) angle -= 360.f;
    if (angle <= -180.f) angle += 360.f;
    return angle;
}

}  // namespace

void CarCamera::setPlayerCar(CarController& car) {
    car_ = car;
    // Set directly because `place(0.f)` does no easing: with a positive `followSharpness` and no
    // elapsed time it keeps `yaw_` as it is.
    yaw_ = yawOf(car.transform());
    place(0.f);
}

void CarCamera::changeCamera() {
    ++cameraSwitchCount;
    // The counter is a described field and may hold any value, so both ends are checked before the
    // cast: 2 steps to 3 and wraps to 0, Chase.
    if (cameraSwitchCount >= kModeCount || cameraSwitchCount < 0) cameraSwitchCount = 0;
    mode = static_cast<CarCameraMode>(cameraSwitchCount);
}

void CarCamera::lateUpdate() {
    place(engine().time().deltaTime());
}

void CarCamera::place(float dt) {
    const CarController* car = car_.get();
    if (!car) return;
    const Transform& ct = car->transform();
    // The easing closes a share of the gap that depends on elapsed time, not frame count:
    // sharpness 4 over 0.25 s closes about 63%. Wrapping the gap takes the short way round, so 170
    // to -170 is a turn of +20, not -340.
    const float carYaw = yawOf(ct);
    // The chase yaw follows in every mode, so that leaving the hood view finds it current.
    if (followSharpness > 0 && dt > 0)
        yaw_ += wrapDegrees(carYaw - yaw_) * (1.f - std::exp(-followSharpness * dt));
    else if (!(followSharpness > 0))
        yaw_ = carYaw;
    // Easing can step past the half turn: 170 plus 12.6 gives 182.6, stored as -177.4.
    yaw_ = wrapDegrees(yaw_);

    Transform& self = transform();
    const glm::vec3 up(0.f, 1.f, 0.f);
    if (mode == CarCameraMode::Hood) {
        // The offset goes through the car's whole transform and so tilts with it, while the
        // rotation takes only the yaw, which keeps the horizon level.
        self.setPosition(ct.transformPoint(hoodOffset));
        self.setRotation(glm::angleAxis(glm::radians(carYaw), up));
        return;
    }
    const bool far = mode == CarCameraMode::Far;
    const float distance = far ? farDistance : chaseDistance;
    const float height = far ? farHeight : chaseHeight;
    const float yaw = glm::radians(yaw_);
    // The reverse of the heading (sin, 0, cos): at yaw 90 the car faces +x and the camera sits
    // toward -x.
    const glm::vec3 back(-std::sin(yaw), 0.f, -std::cos(yaw));
    const glm::vec3 carPos = ct.position();
    const glm::vec3 at = carPos + back * distance + up * height;
    self.setPosition(at);
    self.setRotation(lookRotation(carPos + up * lookHeight - at, up));
}

void CarCamera::describe(TypeInfo<CarCamera>& t) {
    t.name("CarCamera")
        .field("cameraSwitchCount", &CarCamera::cameraSwitchCount)
        .field("mode", &CarCamera::mode)
        .field("chaseDistance", &CarCamera::chaseDistance)
        .field("chaseHeight", &CarCamera::chaseHeight)
        .field("farDistance", &CarCamera::farDistance)
        .field("farHeight", &CarCamera::farHeight)
        .field("lookHeight", &CarCamera::lookHeight)
        .field("hoodOffset", &CarCamera::hoodOffset)
        .field("followSharpness", &CarCamera::followSharpness)
        .method("changeCamera", &CarCamera::changeCamera);
}

}  // namespace engine
