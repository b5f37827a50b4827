// Collider and body fields as Bullet takes them (shapes, poses, masses), and numbers as
// messages show them.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine::physics {

namespace {

// Shapes thinner than this are kept at it: Bullet needs some volume to work with.
constexpr float kMinExtent = 1e-3f;
// Bullet's usual margin, made smaller for small boxes so it never eats the whole box.
constexpr float kBoxMargin = 0.04f;

glm::vec3 absScale(glm::vec3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace

float massOf(const Rigidbody& rb) {
    return rb.mass > 0 ? rb.mass : 1.f;
}

std::string shortNumber(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

ShapeSpec specOf(const Collider& c, glm::vec3 scale) {
    const glm::vec3 s = absScale(scale);
    ShapeSpec spec;
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        spec.type = ShapeType::Box;
        spec.halfExtents = glm::max(absScale(box->size) * s * 0.5f, glm::vec3(kMinExtent));
        spec.offset = box->center * scale;
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        spec.type = ShapeType::Sphere;
        spec.radius = std::max(sphere->radius * std::max({s.x, s.y, s.z}), kMinExtent);
        spec.offset = sphere->center * scale;
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        spec.type = ShapeType::Capsule;
        spec.radius = std::max(capsule->radius * std::max(s.x, s.z), kMinExtent);
        spec.height = capsule->height * s.y;
        spec.offset = capsule->center * scale;
    } else if (auto* cc = dynamic_cast<const CharacterController*>(&c)) {
        spec.type = ShapeType::Capsule;
        spec.radius = std::max(cc->radius * std::max(s.x, s.z), kMinExtent);
        spec.height = cc->height * s.y;
        spec.offset = cc->center * scale;
        spec.upright = true;
    }
    if (spec.type == ShapeType::Capsule && spec.height < 2.f * spec.radius)
        spec.height = 2.f * spec.radius;  // taken as a sphere
    return spec;
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeSpec& spec) {
    switch (spec.type) {
        case ShapeType::Box: {
            const glm::vec3 h = spec.halfExtents;
            auto box = std::make_unique<btBoxShape>(toBt(h));
            const float margin = std::min(kBoxMargin, 0.5f * std::min({h.x, h.y, h.z}));
            box->setMargin(margin);
            return box;
        }
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(spec.radius);
        case ShapeType::Capsule: {
            const float cylinder = spec.height - 2.f * spec.radius;
            if (cylinder <= kMinExtent) return std::make_unique<btSphereShape>(spec.radius);
            return std::make_unique<btCapsuleShape>(spec.radius, cylinder);
        }
    }
    return nullptr;
}

btTransform shapePose(const Entry& e) {
    const Transform& t = *e.transform;
    const glm::quat q = t.rotation();
    const glm::vec3 origin = t.position() + q * e.spec.offset;
    if (e.spec.upright) return btTransform(btQuaternion::getIdentity(), toBt(origin));
    return btTransform(toBt(q), toBt(origin));
}

}  // namespace engine::physics
