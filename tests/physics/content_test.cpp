// What scene files see of the physics types: their names and fields, and the content rules.
#include <algorithm>

#include "physics_fixture.h"

namespace physicstest {
namespace {

// Checks the physics component types from two sides: what the type registry lists for them, and
// what their content rules report about a configured object. The rule half is table driven: a case
// builds components on an object, check() runs the rules of each component's type, and the
// collected texts are compared with the case's list. No frame is run in between, so the rules
// judge the fields just as the case set them. Both halves compare whole lists, so a missing, extra
// or reordered entry fails.
TEST(PhysicsTypes, AreFoundByNameWithTheirFields) {
    engine::registerPhysicsTypes();
    engine::registerPhysicsTypes();  // twice is fine
    const std::vector<std::pair<const char*, std::vector<const char*>>> expected = {
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height"}},
        {"CharacterController",
         {"center", "radius", "height", "slopeLimit", "stepOffset", "skinWidth"}},
        {"Rigidbody",
         {"mass", "isKinematic", "useGravity", "drag", "angularDrag", "freezeRotation"}},
    };
    for (const auto& [type, fields] : expected) {
        const engine::TypeDesc* t = engine::TypeRegistry::global().find(type);
        // Stops the test here on an unknown type, since the loop below dereferences t.
        ASSERT_NE(t, nullptr) << type;
        std::vector<std::string> names;
        for (const engine::FieldDesc& f : t->fields()) names.push_back(f.name);
        // The expected names become std::string so that text is compared, not pointers. Field
        // order counts too.
        EXPECT_EQ(names, std::vector<std::string>(fields.begin(), fields.end())) << type;
    }
}

// Collects reports in the order they arrive. A warning is kept with a "warning: " prefix, so it
// can't pass for a problem with the same text.
struct Problems final : engine::RuleReport {
    std::vector<std::string> found;  // "where: message"
    void warning(std::string_view where, std::string message) override {
        problem(where, "warning: " + message);
    }
    void problem(std::string_view where, std::string message) override {
        // An empty `where` leaves a text that starts with ": ", as in the Rigidbody collider cases
        // below.
        found.push_back(std::string(where) + ": " + message);
    }
};

// Goes through components in the object's order, then through each type's rules in theirs, which
// fixes the order of the result.
std::vector<std::string> check(const engine::GameObject& o) {
    Problems p;
    for (const auto& c : o.components())
        for (const engine::RuleDesc& r : c->type().rules()) r.check(c->type().self(*c), p);
    return p.found;
}

struct RuleCase {
    const char* name;
    std::function<void(engine::GameObject&)> build;
    std::vector<std::string> problems;  // empty: nothing to report
};

class ContentRules : public testing::TestWithParam<RuleCase> {};

// The object must be called "Crate", because the expected messages quote that name.
TEST_P(ContentRules, NameTheObjectAndWhatToDo) {
    const RuleCase& c = GetParam();
    PhysicsFixture f;
    engine::GameObject& o = f.object("Crate");
    c.build(o);
    EXPECT_EQ(check(o), c.problems);
}

// A free function spares the generic lambdas below the `template` keyword that a member template
// call on their `auto&` parameter would need. The reference returned lets a case set a field in
// the same expression.
template <class T>
T& add(engine::GameObject& o) {
    return o.addComponent<T>();
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ContentRules,
    testing::Values(
        RuleCase{"SoundBody",
                 [](auto& o) {
                     add<engine::BoxCollider>(o);
                     // The trigger does not count as a second solid, so the box alone shapes the
                     // body and nothing is reported.
                     add<engine::SphereCollider>(o).isTrigger = true;
                     add<engine::Rigidbody>(o);
                 },
                 {}},
        RuleCase{"FlatBox",
                 [](auto& o) {
                     // One zero side is enough, and the message gives the whole size.
                     add<engine::BoxCollider>(o).size = {1, 0, 2};
                 },
                 {"size: the BoxCollider on 'Crate' has a size of (1, 0, 2); every side must "
                  "be above 0"}},
        RuleCase{"NegativeRadiusAndHeight",
                 [](auto& o) {
                     auto& c = add<engine::CapsuleCollider>(o);
                     // Two bad fields on one component give two reports, radius before height.
                     c.radius = -1;
                     c.height = -2;
                 },
                 {"radius: the CapsuleCollider on 'Crate' has a radius of -1; it must be 0 or "
                  "more",
                  "height: the CapsuleCollider on 'Crate' has a height of -2; it must be 0 or "
                  "more"}},
        RuleCase{"NegativeControllerStep",
                 [](auto& o) { add<engine::CharacterController>(o).stepOffset = -0.5f; },
                 {"stepOffset: the CharacterController on 'Crate' has a stepOffset of -0.5; it "
                  "must be 0 or more"}},
        RuleCase{"MasslessBody",
                 [](auto& o) {
                     // A solid collider keeps the collider rule quiet, leaving only the mass to
                     // report.
                     add<engine::SphereCollider>(o);
                     add<engine::Rigidbody>(o).mass = 0;
                 },
                 {"mass: Rigidbody on 'Crate' has a mass of 0; give it a mass above 0, "
                  "or make it kinematic"}},
        RuleCase{"MasslessKinematicBodyIsFine",
                 [](auto& o) {
                     add<engine::SphereCollider>(o);
                     auto& rb = add<engine::Rigidbody>(o);
                     rb.mass = 0;
                     // The same zero mass as in the case above is accepted once the body is
                     // kinematic.
                     rb.isKinematic = true;
                 },
                 {}},
        RuleCase{"BodyWithOnlyATrigger",
                 [](auto& o) {
                     add<engine::SphereCollider>(o).isTrigger = true;
                     add<engine::Rigidbody>(o);
                 },
                 {": Rigidbody on 'Crate' has no solid collider to move; add a box, sphere or "
                  "capsule collider that is not a trigger"}},
        RuleCase{"KinematicBodyCarryingOnlyATriggerIsFine",
                 [](auto& o) {
                     add<engine::SphereCollider>(o).isTrigger = true;
                     // Being kinematic is what excuses the missing solid here; the next case shows
                     // that some collider is still required.
                     add<engine::Rigidbody>(o).isKinematic = true;
                 },
                 {}},
        RuleCase{"KinematicBodyWithNoColliderAtAll",
                 [](auto& o) { add<engine::Rigidbody>(o).isKinematic = true; },
                 {": Rigidbody on 'Crate' has no solid collider to move; add a box, sphere or "
                  "capsule collider that is not a trigger"}},
        RuleCase{"BodyWithTwoSolids",
                 [](auto& o) {
                     // Both colliders are solid, so the message counts 2; compare SoundBody, where
                     // one of the two is a trigger.
                     add<engine::SphereCollider>(o);
                     add<engine::BoxCollider>(o);
                     add<engine::Rigidbody>(o);
                 },
                 {": Rigidbody on 'Crate' has 2 solid colliders, but only the first shapes the "
                  "body; keep one (the others would follow it without pushing anything)"}}),
    caseName<RuleCase>);

}  // namespace
}  // namespace physicstest
