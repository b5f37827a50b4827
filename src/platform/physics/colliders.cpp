// Collider shapes: joining and leaving the world, their fields and content rules.
#include "platform/physics/colliders.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/number_text.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

// Gives one report for the whole size, however many sides are bad. The test asks for good sides
// rather than bad ones, so a NaN side fails it too: (1, 0, 2) and (1, NaN, 2) are both reported.
void checkBox(const BoxCollider& box, RuleReport& report) {
    const glm::vec3 s = box.size;
    if (s.x > 0 && s.y > 0 && s.z > 0) return;
    report.problem("size", "the BoxCollider on '" + box.gameObject().name() + "' has a size of " +
                               shortNumbers(s) + "; every side must be above 0");
}

// Shared by the rules below; `type` and `field` serve the message, and `field` also tells the
// report which field is at fault. Zero passes, while -0.5 and NaN are reported.
void checkNotNegative(RuleReport& report, const Component& c, const char* type, const char* field,
                      float value) {
    if (value >= 0) return;
    // The first piece is made a std::string because two C strings cannot be joined with +.
    report.problem(field, std::string("the ") + type + " on '" + c.gameObject().name() +
                              "' has a " + field + " of " + shortNumber(value) +
                              "; it must be 0 or more");
}

}  // namespace

// Without a Physics service this does nothing, and the collider stays out of any world.
void ShapeCollider::onEnable() {
    if (Physics* p = engine().findService<Physics>()) p->impl().enable(*this, link_);
}

// Passes the same link_ that onEnable gave, which ties this collider to its place in the world.
void ShapeCollider::onDisable() {
    if (Physics* p = engine().findService<Physics>()) p->impl().disable(*this, link_);
}

void ShapeCollider::describe(TypeInfo<ShapeCollider>& t) {
    // The box, sphere and capsule name this type as their base, so `center` is described once
    // here.
    t.name("ShapeCollider").base<Collider>().field("center", &ShapeCollider::center);
}

void BoxCollider::describe(TypeInfo<BoxCollider>& t) {
    t.name("BoxCollider").base<ShapeCollider>().field("size", &BoxCollider::size).rule(checkBox);
}

void SphereCollider::describe(TypeInfo<SphereCollider>& t) {
    t.name("SphereCollider")
        .base<ShapeCollider>()
        .field("radius", &SphereCollider::radius)
        .rule([](const SphereCollider& c, RuleReport& report) {
            checkNotNegative(report, c, "SphereCollider", "radius", c.radius);
        });
}

void CapsuleCollider::describe(TypeInfo<CapsuleCollider>& t) {
    t.name("CapsuleCollider")
        .base<ShapeCollider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .rule([](const CapsuleCollider& c, RuleReport& report) {
            checkNotNegative(report, c, "CapsuleCollider", "radius", c.radius);
            // Only the sign is checked: radius 0.5 with height 0.6 passes, though the height is
            // less than twice the radius.
            checkNotNegative(report, c, "CapsuleCollider", "height", c.height);
        });
}

// Defined here rather than beside the movement code because its rule uses checkNotNegative, which
// is local to this file.
void CharacterController::describe(TypeInfo<CharacterController>& t) {
    // Never a trigger, so `isTrigger` is not a field of it.
    t.name("CharacterController")
        .field("center", &CharacterController::center)
        .field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("skinWidth", &CharacterController::skinWidth)
        .rule([](const CharacterController& c, RuleReport& report) {
            // Each check reports separately, so two bad fields give two problems. slopeLimit has
            // no check because moveController clamps it to 0..90; 120 acts as 90.
            checkNotNegative(report, c, "CharacterController", "radius", c.radius);
            checkNotNegative(report, c, "CharacterController", "height", c.height);
            // Zero is valid and turns stair stepping off.
            checkNotNegative(report, c, "CharacterController", "stepOffset", c.stepOffset);
            // Zero passes here, but moveController uses at least 1e-4.
            checkNotNegative(report, c, "CharacterController", "skinWidth", c.skinWidth);
        });
}

void registerPhysicsTypes() {
    // ShapeCollider is not added: its constructor is protected, so it exists only as a base of the
    // shapes.
    TypeRegistry& r = TypeRegistry::global();
    r.add<BoxCollider>();
    r.add<SphereCollider>();
    r.add<CapsuleCollider>();
    r.add<CharacterController>();
    r.add<Rigidbody>();
}

}  // namespace engine
