// The dashboard's speed text, the scene's driving settings, and finding the types by name.
#include "car_scene.h"
#include "platform/core/type_registry.h"
#include "platform/packages/car/car_camera.h"
#include "platform/packages/car/car_settings.h"
#include "platform/packages/car/car_types.h"
#include "platform/packages/car/dashboard.h"
#include "platform/ui/graphic.h"

namespace cartest {
namespace {

using engine::CarSettings;
using engine::ControllerType;
using engine::Dashboard;

// The CarScene base is built first, so the world and the car already exist when this constructor
// adds the text and the dashboard. The text starts as "--", which is neither a speed nor empty, so
// a test can tell text left alone from text written or cleared.
struct DashboardScene : CarScene {
    DashboardScene() {
        auto& ui = w.make("Dashboard");
        text = &w.make("Speed", &ui).addComponent<engine::Text>();
        text->text = "--";
        dashboard = &ui.addComponent<Dashboard>();
        dashboard->speedText = *text;
    }
    engine::Text* text;
    Dashboard* dashboard;
};

TEST(Dashboard, ShowsTheBoundCarsSpeedInWholeKilometresAnHour) {
    DashboardScene s;
    s.w.step(3);
    EXPECT_EQ(s.text->text, "--");  // not bound yet: left alone
    s.dashboard->bindVehicle(*s.car);
    EXPECT_EQ(s.dashboard->vehicle(), s.car);
    // No frame runs between binding and this check, so bindVehicle has to write the text itself.
    EXPECT_EQ(s.text->text, "0 km/h");  // at once
    s.takeControl();
    s.setInput(1);
    for (int i = 0; i < 90; ++i) {
        s.w.step();
        // Checked after every frame while the speed climbs, so text that lags a frame behind the
        // car fails as soon as the rounded figure changes. Rounding is to the nearest whole
        // number: 7 m/s is 25.2, shown as "25 km/h".
        EXPECT_EQ(s.text->text, std::to_string(std::lround(s.car->speed() * 3.6f)) + " km/h");
    }
    EXPECT_EQ(s.text->text, std::to_string(std::lround(s.car->kmh())) + " km/h");
    // Makes sure the car really moved; at a standstill the loop would pass on "0 km/h" alone.
    EXPECT_GT(s.car->kmh(), 30.f);
}

TEST(Dashboard, ACarThatGoesAwayClearsTheTextAndUnbinds) {
    DashboardScene s;
    s.dashboard->bindVehicle(*s.car);
    // Nobody unbinds the dashboard, so it must notice by itself that the car has gone. From here
    // on s.car must not be followed.
    s.w.engine().destroy(s.car->gameObject());
    s.w.step(2);
    EXPECT_EQ(s.text->text, "");
    EXPECT_EQ(s.dashboard->vehicle(), nullptr);
    EXPECT_EQ(s.w.errorCount(), 0u);
}

TEST(Dashboard, WithoutATextItShowsNothingAndComplainsOfNothing) {
    CarScene s;
    // speedText is left unset here, unlike in DashboardScene, while a car is bound and there is a
    // speed to show.
    auto& d = s.w.make("Dashboard").addComponent<Dashboard>();
    d.bindVehicle(*s.car);
    s.w.step(3);
    EXPECT_EQ(s.w.errorCount(), 0u);
}

TEST(CarSettings, TheDefaultsWhenTheSceneHasNone) {
    testworld::TestWorld w;
    const CarSettings& a = CarSettings::current(w.engine());
    EXPECT_EQ(a.enterExitKey, "f");
    EXPECT_EQ(a.controllerType, ControllerType::Keyboard);
    EXPECT_FALSE(a.keepEnginesAlive);
    // Addresses are compared, since a fresh copy of the defaults would have equal fields.
    EXPECT_EQ(&CarSettings::current(w.engine()), &a);  // one shared instance
}

TEST(CarSettings, TheScenesOwnEvenOnAnInactiveObject) {
    testworld::TestWorld w;
    auto& holder = w.make("Settings");
    auto& mine = holder.addComponent<CarSettings>();
    mine.enterExitKey = "e";
    mine.controllerType = ControllerType::Mobile;
    mine.keepEnginesAlive = true;
    // The lookup has to reach components on inactive objects too, or it would fall back to the
    // defaults here.
    holder.setActive(false);
    const CarSettings& found = CarSettings::current(w.engine());
    EXPECT_EQ(&found, &mine);
    EXPECT_EQ(found.enterExitKey, "e");
    // Once the scene's has gone, the defaults again.
    w.engine().destroy(holder);
    // Lets the destroy take effect before the lookup; mine and found refer to the destroyed
    // component and must not be read after this.
    w.step();
    EXPECT_EQ(CarSettings::current(w.engine()).enterExitKey, "f");
}

// Scene files name the types and their fields.
TEST(CarTypes, AreFoundByNameWithTheirFields) {
    engine::registerCarTypes();
    engine::registerCarTypes();  // twice is fine
    // A sample of each type's fields, not the full list, so adding a field needs no change here
    // but renaming a listed one does.
    const std::vector<std::pair<const char*, std::vector<const char*>>> expected = {
        {"CarController", {"canControl", "engineRunning", "maxSpeed", "throttleAxis"}},
        {"CarCamera", {"cameraSwitchCount", "mode", "chaseDistance"}},
        {"Dashboard", {"speedText"}},
        {"CarSettings", {"enterExitKey", "controllerType", "keepEnginesAlive"}},
    };
    for (const auto& [type, fields] : expected) {
        const engine::TypeDesc* t = engine::TypeRegistry::global().find(type);
        // An assertion that ends the test, because t is followed just below; a missing field only
        // records a failure, so the others are still checked.
        ASSERT_NE(t, nullptr) << type;
        for (const char* field : fields) {
            bool found = false;
            for (const engine::FieldDesc& f : t->fields()) found = found || f.name == field;
            EXPECT_TRUE(found) << type << "." << field;
        }
    }
}

}  // namespace
}  // namespace cartest
