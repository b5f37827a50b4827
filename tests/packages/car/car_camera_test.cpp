// The driving camera: the mode counter, where each mode puts the camera, and the chase lag.
#include <glm/gtc/quaternion.hpp>

#include "car_scene.h"
#include "platform/packages/car/car_camera.h"

namespace cartest {
namespace {

using engine::CarCamera;
using engine::CarCameraMode;

// The row's counterBefore is written straight into the camera's public field, so a row can start
// from counts that changeCamera itself would not leave behind.
struct SwitchCase {
    const char* name;
    int counterBefore;
    int calls;
    int counterAfter;
    CarCameraMode mode;
};

class Switching : public testing::TestWithParam<SwitchCase> {};

TEST_P(Switching, CountsThroughTheModesAndWrapsToTheFirst) {
    const SwitchCase& c = GetParam();
    testworld::TestWorld w;
    auto& cam = w.make("CarCamera").addComponent<CarCamera>();
    cam.cameraSwitchCount = c.counterBefore;
    for (int i = 0; i < c.calls; ++i) cam.changeCamera();
    EXPECT_EQ(cam.cameraSwitchCount, c.counterAfter);
    EXPECT_EQ(cam.mode, c.mode);
}

// Counts 0, 1 and 2 stand for Chase, Far and Hood. A count outside them goes back to 0 and is not
// folded by a remainder: 10 becomes 11 and then 0, where 11 % 3 would give 2, the hood.
INSTANTIATE_TEST_SUITE_P(
    Car, Switching,
    testing::Values(SwitchCase{"OnceToFar", 0, 1, 1, CarCameraMode::Far},
                    SwitchCase{"TwiceToHood", 0, 2, 2, CarCameraMode::Hood},
                    SwitchCase{"ThriceBackToChase", 0, 3, 0, CarCameraMode::Chase},
                    SwitchCase{"FromTenToChase", 10, 1, 0, CarCameraMode::Chase},
                    SwitchCase{"FromTenTwiceToFar", 10, 2, 1, CarCameraMode::Far},
                    SwitchCase{"FromBelowZeroToChase", -4, 1, 0, CarCameraMode::Chase}),
    caseName<SwitchCase>);

struct PlaceCase {
    const char* name;
    int changes;          // from Chase
    float behind, above;  // for Chase and Far
    bool hood;
};

class Placing : public testing::TestWithParam<PlaceCase> {};

TEST_P(Placing, PutsTheCameraWhereItsModeSays) {
    const PlaceCase& c = GetParam();
    CarScene s;
    engine::Transform& car = s.car->transform();
    car.setPosition({10, CarScene::kRideHeight, 20});
    // Away from the origin and turned, the car shows up an offset taken along world axes. Chase is
    // expected at (10 - 6, 0.7 + 2.2, 20) = (4, 2.9, 20).
    car.setRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));  // facing +x
    auto& cam = s.w.make("CarCamera").addComponent<CarCamera>();
    for (int i = 0; i < c.changes; ++i) cam.changeCamera();
    cam.setPlayerCar(*s.car);
    EXPECT_EQ(cam.playerCar(), s.car);
    // Three frames are all the camera gets, so on a newly set car it must take its place without a
    // long ease from where it was made.
    s.w.step(3);
    const glm::vec3 carPos = car.position();
    const glm::vec3 at = cam.transform().position();
    if (c.hood) {
        // hoodOffset is in the car's own space, so it turns with the car, and the view runs along
        // the car's heading.
        EXPECT_LT(glm::length(at - car.transformPoint(cam.hoodOffset)), 1e-3f);
        EXPECT_GT(glm::dot(cam.transform().forward(), car.forward()), 0.9999f);
        return;
    }
    const glm::vec3 expected = carPos - car.forward() * c.behind + glm::vec3(0, c.above, 0);
    EXPECT_LT(glm::length(at - expected), 1e-3f);
    // The view aims lookHeight above the car's position, not at the position itself; a dot product
    // of 0.9999 allows about 0.8 degrees of error.
    const glm::vec3 aim = glm::normalize(carPos + glm::vec3(0, cam.lookHeight, 0) - at);
    EXPECT_GT(glm::dot(cam.transform().forward(), aim), 0.9999f);
}

INSTANTIATE_TEST_SUITE_P(Car, Placing,
                         testing::Values(PlaceCase{"Chase", 0, 6.f, 2.2f, false},
                                         PlaceCase{"Far", 1, 11.f, 4.5f, false},
                                         PlaceCase{"Hood", 2, 0, 0, true}),
                         caseName<PlaceCase>);

// The chase view swings round after the car turns instead of jumping with it.
TEST(CarCamera, TheChaseViewEasesRoundBehindATurnedCar) {
    CarScene s;
    auto& cam = s.w.make("CarCamera").addComponent<CarCamera>();
    cam.setPlayerCar(*s.car);
    // This frame puts the camera behind the unturned car, so that the turn below has a settled
    // view to lag behind.
    s.w.step();
    engine::Transform& car = s.car->transform();
    car.setRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    s.w.step();
    // The cosine, seen from above, between the camera-to-car line and the car's heading. Just
    // after the quarter turn the line still runs near +z while the car faces +x, so it is near 0;
    // 0.3 leaves room for about 17 degrees of swing in that frame.
    auto behindness = [&] {
        glm::vec3 back = car.position() - cam.transform().position();
        back.y = 0;
        return glm::dot(glm::normalize(back), car.forward());  // 1: right behind
    };
    EXPECT_LT(behindness(), 0.3f);
    s.w.advance(2.0);
    EXPECT_GT(behindness(), 0.999f);
}

TEST(CarCamera, WithoutACarItStaysPut) {
    testworld::TestWorld w;
    auto& cam = w.make("CarCamera").addComponent<CarCamera>();
    cam.transform().setPosition({1, 2, 3});
    w.step(5);
    // Compared exactly: with no car there is no reason to write the position at all, not even a
    // rounded copy.
    EXPECT_EQ(cam.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(cam.playerCar(), nullptr);
    EXPECT_EQ(w.errorCount(), 0u);
}

// The counter runs as the vehicle entry uses it: set to 10, then one change, is the chase.
TEST(CarCamera, ChangeCameraIsCallableByName) {
    testworld::TestWorld w;
    auto& o = w.make("CarCamera");
    auto& cam = o.addComponent<CarCamera>();
    EXPECT_TRUE(w.engine().sendMessage(o, "changeCamera"));
    // No count is set first, so the single change starts from the component's default.
    EXPECT_EQ(cam.mode, CarCameraMode::Far);
}

}  // namespace
}  // namespace cartest
