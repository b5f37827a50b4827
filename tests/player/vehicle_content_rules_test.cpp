// The content checker's rules for cars and the player's car finder, run on a scene built into
// a detached tree (nothing woken): a sound scene gives no line, each broken setup exactly the
// line a level designer should read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "platform/core/detached_scene.h"
#include "platform/packages/car/car_camera.h"
#include "platform/packages/car/car_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/selectable.h"
#include "player/travone_enter_exit_car.h"
#include "player/travone_enter_exit_player.h"
#include "test_world.h"

namespace {

using engine::GameObject;

// Rules run over a scene built to order, and what they report is kept as text that tests compare
// word for word. Pieces says what to leave out or change, CarScene builds the tree from it, and
// check() runs the two vehicle types' rules with this recorder as their report. The recorder needs
// its roots and the current owner set before a rule runs, because rules may ask for the roots and
// the owner begins each line.
class Recorder final : public engine::RuleReport {
public:
    std::vector<std::string> lines;
    std::string owner;
    const std::vector<GameObject*>* roots = nullptr;

    const std::vector<GameObject*>* sceneRoots() const override { return roots; }
    void problem(std::string_view where, std::string message) override {
        add("problem", where, message);
    }
    void warning(std::string_view where, std::string message) override {
        add("warning", where, message);
    }

private:
    void add(const char* kind, std::string_view where, const std::string& message) {
        std::string line = owner + " " + kind + ": ";
        // The place is left out when a rule gives none: a missing Rigidbody reads
        // "Travone_EnterExitCar problem: 'Car' has no Rigidbody...", while a Driver warning has
        // "Driver: " between the kind and the message.
        if (!where.empty()) line += std::string(where) + ": ";
        lines.push_back(line + message);
    }
};

// What the scene is built with; every piece is there by default.
struct Pieces {
    bool controller = true;
    bool rigidbody = true;
    bool collider = true;        // solid, on the car
    bool childCollider = false;  // solid, on the car's first child instead
    // This has an effect only while collider is true, since it changes that collider and does not
    // add one.
    bool triggerOnly = false;    // the car's collider is a trigger
    bool camera = true;
    bool getOutButton = true;
    bool sitInButton = true;
    bool driverFirst = false;  // the Driver is the car's first child
    float maxRayDistance = 2.f;
};

struct CarScene {
    testworld::TestWorld w;
    // Built from the world's engine, so it must stay declared after w; it is then also destroyed
    // before the world.
    engine::DetachedScene scene{w.engine()};

    explicit CarScene(const Pieces& p = {}) {
        GameObject& gm = scene.createObject("GameManager");
        gm.setTag("GameManager");
        gm.addComponent<outrider::GameManager>();
        // A button left out of the scene leaves its HUD field unassigned, which is the state the
        // two button warnings are about.
        auto& hud = gm.addComponent<outrider::HUD_PopupManager>();
        if (p.sitInButton)
            hud.SitInCar = scene.createObject("SitInCar").addComponent<engine::Button>();
        if (p.getOutButton)
            hud.GetOutOfCar = scene.createObject("GetOutOfCar").addComponent<engine::Button>();
        if (p.camera) scene.createObject("CarCameraRig").addComponent<engine::CarCamera>();

        GameObject& car = scene.createObject("Car");
        if (p.rigidbody) car.addComponent<engine::Rigidbody>();
        if (p.collider) car.addComponent<engine::BoxCollider>().isTrigger = p.triggerOnly;
        if (p.controller) car.addComponent<engine::CarController>();
        auto& enterExit = car.addComponent<outrider::Travone_EnterExitCar>();
        // Children are ordered by creation, so making the Driver here, before Body, puts it first.
        // In the normal case it is made after Body, which is then the first child.
        if (p.driverFirst) enterExit.Driver = scene.createObject("Driver", &car.transform());
        GameObject& body = scene.createObject("Body", &car.transform());
        if (p.childCollider) body.addComponent<engine::BoxCollider>();
        if (!p.driverFirst) enterExit.Driver = scene.createObject("Driver", &car.transform());

        auto& player =
            scene.createObject("Player").addComponent<outrider::Travone_EnterExitPlayer>();
        player.maxRayDistance = p.maxRayDistance;
    }

    // The lines of the two vehicle types' rules over the whole scene.
    std::vector<std::string> check() {
        Recorder r;
        r.roots = &scene.roots();
        for (GameObject* root : scene.roots())
            for (auto* c : root->getComponentsInChildren<engine::Component>(true)) {
                const engine::TypeDesc& type = c->type();
                // The scene also holds a GameManager, a HUD and engine components; skipping their
                // types keeps lines from other rules out of the exact comparisons.
                if (type.name() != "Travone_EnterExitCar" &&
                    type.name() != "Travone_EnterExitPlayer")
                    continue;
                // Set before the rules of this component run, because the recorder copies it into
                // a line at the moment of the report.
                r.owner = type.name();
                for (const engine::RuleDesc& rule : type.rules()) rule.check(type.self(*c), r);
            }
        return r.lines;
    }
};

TEST(VehicleRules, ASoundSceneHasNoLine) {
    EXPECT_EQ(CarScene().check(), std::vector<std::string>{});
    Pieces childCollider;
    // The car's own collider is removed so that the one on Body is the only solid one; otherwise
    // the scene would pass without the child being looked at.
    childCollider.collider = false;
    childCollider.childCollider = true;  // the ray meets the car's part
    EXPECT_EQ(CarScene(childCollider).check(), std::vector<std::string>{});
}

TEST(VehicleRules, EachBrokenSetupSaysWhatBreaks) {
    // change alters one piece of an otherwise sound scene, and line is the complete text expected
    // from that.
    struct Case {
        const char* name;
        std::function<void(Pieces&)> change;
        std::string line;
    };
    // The cases "no collider" and "a trigger only" expect the same line: a trigger does not count
    // as solid, so the rule sees both cars as having nothing for the ray to meet.
    const std::vector<Case> cases = {
        {"no CarController", [](Pieces& p) { p.controller = false; },
         "Travone_EnterExitCar problem: 'Car' has no CarController beside its "
         "Travone_EnterExitCar: the player's key and sit-in button reach the car through it, "
         "so nobody can get in"},
        {"no Rigidbody", [](Pieces& p) { p.rigidbody = false; },
         "Travone_EnterExitCar problem: 'Car' has no Rigidbody: the car cannot drive"},
        {"no collider", [](Pieces& p) { p.collider = false; },
         "Travone_EnterExitCar problem: 'Car' has no solid collider on it or below it: the "
         "player's ray never meets it, so nobody can get in"},
        {"a trigger only", [](Pieces& p) { p.triggerOnly = true; },
         "Travone_EnterExitCar problem: 'Car' has no solid collider on it or below it: the "
         "player's ray never meets it, so nobody can get in"},
        {"Driver first", [](Pieces& p) { p.driverFirst = true; },
         "Travone_EnterExitCar warning: Driver: the Driver is the car's first child, which is "
         "hidden while the car is driven: the driver never shows"},
        {"no camera", [](Pieces& p) { p.camera = false; },
         "Travone_EnterExitCar warning: carCamera: the scene has no CarCamera: nobody sees the "
         "car being driven"},
        {"no get-out button", [](Pieces& p) { p.getOutButton = false; },
         "Travone_EnterExitCar warning: GetOutCar: the HUD has no GetOutOfCar button: only the "
         "enter/exit key gets the player out, and a phone has none"},
        {"no sit-in button", [](Pieces& p) { p.sitInButton = false; },
         "Travone_EnterExitPlayer warning: SitInCar: the HUD has no SitInCar button: only the "
         "enter/exit key gets the player into a car, and a phone has none"},
        {"no ray", [](Pieces& p) { p.maxRayDistance = 0.f; },
         "Travone_EnterExitPlayer problem: maxRayDistance: the ray has no length; no car is "
         "ever in reach"},
    };
    for (const Case& c : cases) {
        // All cases share the one assertion below, so the trace is what names the failing case.
        SCOPED_TRACE(c.name);
        // Fresh for each case, so that one case's missing piece does not carry over into the next.
        Pieces p;
        c.change(p);
        // The whole list is compared, not searched: a case also fails when its broken piece sets
        // off a second line. For "no ray", a length of 0 must give the maxRayDistance problem and
        // nothing about the car.
        EXPECT_EQ(CarScene(p).check(), std::vector<std::string>{c.line});
    }
}

}  // namespace
