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

// Zero, negative and NaN masses all fail the test and count as 1, because Bullet takes a body of
// mass 0 for a static one.
float massOf(const Rigidbody& rb) {
    return rb.mass > 0 ? rb.mass : 1.f;
}

// Sizes take the absolute scale and offsets the signed one, so a mirrored object keeps positive
// extents while its centre changes sides. With scale (-2, 1, 1), a box of size (1, 1, 1) centred
// at (1, 0, 0) gets half extents (1, 0.5, 0.5) and offset (-2, 0, 0).
ShapeParams paramsOf(const Collider& c, glm::vec3 scale) {
    const glm::vec3 s = absScale(scale);
    ShapeParams params;
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        params.type = ShapeType::Box;
        params.halfExtents = glm::max(absScale(box->size) * s * 0.5f, glm::vec3(kMinExtent));
        params.offset = box->center * scale;
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        params.type = ShapeType::Sphere;
        params.radius = std::max(sphere->radius * std::max({s.x, s.y, s.z}), kMinExtent);
        params.offset = sphere->center * scale;
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        params.type = ShapeType::Capsule;
        params.radius = std::max(capsule->radius * std::max(s.x, s.z), kMinExtent);
        params.height = capsule->height * s.y;
        params.offset = capsule->center * scale;
    } else if (auto* cc = dynamic_cast<const CharacterController*>(&c)) {
        params.type = ShapeType::Capsule;
        params.radius = std::max(cc->radius * std::max(s.x, s.z), kMinExtent);
        params.height = cc->height * s.y;
        params.offset = cc->center * scale;
        params.upright = true;
    }
    if (params.type == ShapeType::Capsule && params.height < 2.f * params.radius)
        params.height = 2.f * params.radius;  // taken as a sphere
    return params;
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeParams& params) {
    switch (params.type) {
        case ShapeType::Box: {
            const glm::vec3 h = params.halfExtents;
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // At most half the thinnest half extent: a half extent of 0.5 keeps the margin of
            // 0.04, one of 0.02 gets 0.01.
            const float margin = std::min(kBoxMargin, 0.5f * std::min({h.x, h.y, h.z}));
            box->setMargin(margin);
            return box;
        }
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(params.radius);
        case ShapeType::Capsule: {
            // The height counts both round ends, while Bullet wants only the straight part between
            // them: height 2 with radius 0.5 leaves 1. A capsule raised to twice its radius leaves
            // 0 and becomes a sphere.
            const float cylinder = params.height - 2.f * params.radius;
            if (cylinder <= kMinExtent) return std::make_unique<btSphereShape>(params.radius);
            return std::make_unique<btCapsuleShape>(params.radius, cylinder);
        }
    }
    return nullptr;
}

// The offset is already scaled, so it is only turned here. writeBack undoes this same sum to get
// the transform's position back, so the two must change together.
btTransform shapePose(const Entry& e) {
    const Transform& t = *e.transform;
    const glm::quat q = t.rotation();
    const glm::vec3 origin = t.position() + q * e.params.offset;
    // An upright shape stays vertical, but its offset has still turned with the object.
    if (e.params.upright) return btTransform(btQuaternion::getIdentity(), toBt(origin));
    return btTransform(toBt(q), toBt(origin));
}

}  // namespace engine::physics
