#pragma once
// The inside of the Physics service: the Bullet world, one entry per collider in it, the pairs
// that overlapped or touched at the last step, and the events of a step. Only the physics
// sources include this header.
//
// Every collider in the world has a role, worked out when it goes in from what its object
// (or an ancestor) carries, and the role decides its collision filter group:
//
//     role        what it is                                   pairs with
//     Static      solid scenery                                Dynamic, Carried
//     Trigger     a trigger volume standing still              Dynamic, Mover
//     Carried     a trigger on or below a body or controller   Static, Dynamic, Mover
//     Dynamic     the solid collider of a simulated body       everything
//     Mover       the solid collider of a kinematic body, a    Dynamic, Trigger, Carried
//                 character controller, or a solid collider
//                 that follows a body or controller
//
// A carried trigger (a projectile's volume, a sensor on a character) is a trigger that moves,
// so it meets scenery as well; it is in the trigger group too, so that whatever skips
// triggers skips it.
//
// Pairs on the same owner (the object whose motion a collider shares) never form, and
// neither do ignored pairs; both are refused in the broadphase filter, so they cost nothing.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/contacts.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_link.h"

namespace engine {

class CharacterController;
class Rigidbody;

namespace physics {

enum class Role : std::uint8_t {
    Static,
    Trigger,
    CarriedTrigger,
    Dynamic,
    Kinematic,
    Follower,
    Controller
};

inline bool isTrigger(Role r) {
    return r == Role::Trigger || r == Role::CarriedTrigger;
}

enum Group : int {
    kGroupStatic = 1 << 0,
    kGroupDynamic = 1 << 1,
    kGroupMover = 1 << 2,
    kGroupTrigger = 1 << 3,
    kGroupCarried = 1 << 4,  // carried triggers, on top of kGroupTrigger
    kGroupSolid = kGroupStatic | kGroupDynamic | kGroupMover,
};

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule };

// The shape a collider asks for, in world units (its object's scale applied).
struct ShapeParams {
    ShapeType type = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere, capsule
    float height = 2.f;           // capsule, caps included
    glm::vec3 offset{0.f};        // the collider's centre in its object's frame, scaled
    bool upright = false;         // keeps a world-up axis whatever the object's rotation
};

struct Entry {
    Collider* collider = nullptr;  // null: a free slot
    PhysicsLink* link = nullptr;
    Transform* transform = nullptr;
    const GameObject* owner = nullptr;  // whose motion it shares (its own object if static)
    Rigidbody* body = nullptr;          // the body it drives (Dynamic, Kinematic)
    std::uint32_t serial = 0;
    Role role = Role::Static;
    bool followsBody = false;  // moves when a simulated body's pose is written back
    std::uint32_t pairs = 0;   // live pairs in Impl::pairs that name it
    ShapeParams params;
    glm::vec3 scale{1.f};  // the object's lossy scale the shape was built for
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    glm::vec3 approach{0.f};  // a simulated body's velocity as the step began
    // Body settings last handed to Bullet, to notice edits.
    float mass = 0, drag = 0, angularDrag = 0, dampingStep = 0;
    bool useGravity = true;
};

// An overlap or touch found in the manifolds of this step.
struct Found {
    std::uint64_t key;  // (lower serial << 32) | higher serial
    std::int32_t a, b;  // slots; `a` has the lower serial
    bool trigger;       // one side is a trigger
    bool touching;      // solid pairs: close enough to count as a meeting
    const btPersistentManifold* manifold;
};

struct Pair {
    std::uint64_t key;
    std::int32_t a, b;
    Ref<Collider> first, second;  // the trigger and the other; or a's and b's colliders
    bool trigger;
    bool reported = false;  // its enter (or collision) has been delivered
    bool alive = true;      // false once either side left the world
};

enum class EventKind : std::uint8_t { Enter, Stay, Exit, Collision };

struct Event {
    EventKind kind;
    std::uint32_t pair;           // index into Impl::pairs (Enter, Stay, Collision)
    Ref<Collider> first, second;  // trigger and other; or the two solid colliders
    std::uint32_t collision = 0;  // index into Impl::collisions of first's pair of records
};

// An exit owed to the survivors of a removal: sent when the removed collider is freed, so
// that the removed object's own behaviours (destroyed by then) do not hear it.
struct OwedExit {
    ObjectId removed;
    Ref<Collider> trigger, other;
};

}  // namespace physics

struct Physics::Impl {
    explicit Impl(Log& log);
    ~Impl();

    // Colliders' onEnable / onDisable, and component removal.
    void enable(Collider& c, PhysicsLink& link);
    void disable(Collider& c, PhysicsLink& link);
    void removing(Engine& engine, Component& c);
    // Brings colliders enabled since the last call into the world.
    void flushPending();
    // Copies poses written since the last sync; `forQuery` also refreshes bounding boxes of
    // what the step would refresh itself.
    void syncPoses(bool forQuery);
    void step(Engine& engine);
    std::uint8_t moveController(CharacterController& cc, glm::vec3 motion);

    bool ignoring(std::int32_t a, std::int32_t b) const;
    static std::pair<std::uint64_t, std::uint64_t> ignoreKey(const Collider& a, const Collider& b);
    static PhysicsLink* linkOf(Collider& c);

    physics::Entry& entry(std::int32_t slot) { return entries[static_cast<std::size_t>(slot)]; }
    const physics::Entry& entry(std::int32_t slot) const {
        return entries[static_cast<std::size_t>(slot)];
    }

    Log& log;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btOverlapFilterCallback> filter;  // outlives the world that calls it
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    glm::vec3 gravity{0.f, -9.81f, 0.f};

    std::vector<physics::Entry> entries;
    // The transform of each slot's collider (null for a free slot), apart from the entries
    // so that the per-step scan for poses written by code streams through little memory.
    std::vector<Transform*> watched;
    std::vector<std::int32_t> freeSlots;
    std::vector<std::int32_t> bodies;  // slots of Dynamic and Kinematic entries
    std::vector<std::pair<Ref<Collider>, PhysicsLink*>> pending, pendingScratch;
    std::uint32_t nextSerial = 1;
    // Poses: what simulated bodies wrote back is stamped after `writebackEpoch`, what code
    // wrote after `codeEpoch` (see syncPoses).
    std::uint32_t writebackEpoch = 0, codeEpoch = 0;
    std::set<std::pair<std::uint64_t, std::uint64_t>> ignored;

    // Contacts (physics_contacts.cpp).
    std::vector<physics::Found> found;
    std::vector<physics::Pair> pairs, nextPairs;
    std::vector<physics::Event> events;
    std::vector<Collision> collisions;  // reused records; two per collision event
    std::uint32_t collisionsUsed = 0;
    std::vector<physics::OwedExit> owedExits;

private:
    std::int32_t allocateSlot();
    void materialize(Collider& c, PhysicsLink& link);
    void resolveRole(physics::Entry& e, std::int32_t slot, const Component* leaving);
    void build(physics::Entry& e, std::int32_t slot);
    void unbuild(physics::Entry& e);
    // Re-works out the role and rebuilds the Bullet object, keeping pairs and serial.
    void rebuild(std::int32_t slot, const Component* leaving);
    void rebuildShape(physics::Entry& e, std::int32_t slot);
    void applyBodies(float dt);
    void writeBack();
    void findContacts();
    void dispatchEvents(Engine& engine);
    // Ends the pairs of a collider leaving the world and returns the exits they owe.
    std::vector<physics::OwedExit> endPairsOf(std::int32_t slot, Collider& self);
    std::uint32_t collisionRecords(const physics::Found& f);
};

namespace physics {

inline std::uint64_t idKey(ObjectId id) {
    return (std::uint64_t{id.slot} << 32) | id.generation;
}

inline btVector3 toBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// The mass a body is simulated with: its own, or 1 kg when that is not above 0 (a content
// error the checker reports).
float massOf(const Rigidbody& rb);

// The shape a collider asks for at the given scale.
ShapeParams paramsOf(const Collider& c, glm::vec3 scale);
std::unique_ptr<btCollisionShape> makeShape(const ShapeParams& params);
// The world pose of a collider's shape, from its object's pose.
btTransform shapePose(const Entry& e);

}  // namespace physics

}  // namespace engine
