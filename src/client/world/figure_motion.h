#pragma once
// What moves the greybox figures each frame (poses from platform/anim/figure_pose.h) and the
// blob shadows under them. Pure C++, no GL: the draw list asks it how to move each mesh.
//
// A figure is found by its parts, meshes on objects with these names:
// - a person: "Arm Left", "Arm Right", "Leg Left", "Leg Right" under the body (its capsule).
//   Its animator (on the body or the body's parent) says what it does (carry, place, sit,
//   wave, point; see `personAction`), its speed over the ground whether it walks or runs (a
//   CharacterController's velocity, else a NavMeshAgent's), a Rider on a mount makes it sit
//   astride. A person with no animator and nothing that moves it greets: it waves every few
//   seconds (the quest givers). The body bobs and leans; with an animator on the body's parent
//   the bob moves that object's children within the body's height too (the player's eyes with
//   his capsule, not the guide arrow over his head).
// - a person that plays named clips (a legacy Animation, on the body or its parent, and no
//   animator): the clip playing with the most weight says what it does by its name (see
//   `clipMeaning`): a walk or run clip swings the legs of a figure that nothing moves (one
//   that something moves walks by its own speed).
// - four legs: "Leg Front Left", "Leg Front Right", "Leg Back Left", "Leg Back Right" under the
//   body. With a Mount it is the horse (the mount's speed sets the gait); otherwise an animal
//   on foot (the wolves, the dog): its speed over the ground sets the gait, an EnemyAI
//   attacking makes it lunge at each bite, and its animator's state or legacy clip can say it
//   attacks or lies dead (`clipMeaning`), as can a CharacterStatus that is dead.
// - a car: "Wheel Front Left", "Wheel Front Right", "Wheel Back Left", "Wheel Back Right" under
//   the object with the CarController: they roll as far as the car goes and the front ones
//   steer by its wheels' angle.
// A part turns about its own origin (a shoulder, a hip, a hub), so its mesh hangs from there;
// meshes on a part's children turn with it.
//
// A figure that walks the navmesh is drawn standing on the ground under it: the navmesh lies
// up to a cell height over the ground it was traced from, which would leave it floating.
//
// The gait phases and the distance a car has rolled add up over frames by the scaled frame
// time, so a paused game stands still. A figure gone for a frame starts again from rest.
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {
struct FourLeggedPose;
class Engine;
class GameObject;
class Physics;
}  // namespace engine

namespace client::world {

// A dark ellipse on the ground under a character, the horse or the car: on the first collider
// (not a trigger) below it within a few metres, at its origin where there is no physics.
struct BlobShadow {
    glm::vec3 center{0.f};  // on the ground under the object
    float width = 1.f, length = 1.f;
    float yawDegrees = 0.f;
};

enum class PartRole : std::uint8_t { None, PersonPart, FourLeg, CarWheel };
// Which kind of part an object of this name is.
PartRole partRole(std::string_view objectName);

class FigureMotion {
public:
    // Called for every live mesh's object while the draw list is gathered; remembers parts.
    void notePart(const engine::GameObject& object, PartRole role);
    // And for every live object that walks the navmesh: it casts a shadow, figure or not.
    void noteWalker(const engine::GameObject& object) { walkers_.push_back(&object); }
    // After the meshes: works out this frame's poses and shadows (advancing the gaits by the
    // engine's scaled frame time) and forgets the noted parts.
    void finishFrame(const engine::Engine& engine);

    // The world-space matrix that carries the meshes of `object` (or of its children) into
    // their pose; null to draw them as they are.
    const glm::mat4* adjustment(const engine::GameObject* object) const;
    const std::vector<BlobShadow>& shadows() const { return shadows_; }

private:
    struct Gait {
        float phase = 0;       // strides
        float rolled = 0;      // metres, cars
        float attacking = -1;  // seconds an animal has been attacking; below 0: it is not
        bool seen = false;
    };
    struct Noted {
        const engine::GameObject* part;
        PartRole role;
    };
    void posePerson(const engine::GameObject& body, float dt, float clock);
    void poseFourLegs(const engine::GameObject& body, float dt);
    void poseBeast(const engine::GameObject& body, Gait& gait, float dt);
    void placeFourLegs(const engine::GameObject& body, const engine::FourLeggedPose& pose,
                       bool onNavMesh);
    void poseCar(const engine::GameObject& car, float dt);
    void setPart(const engine::GameObject& figure, const glm::mat4& figureMove,
                 std::string_view part, const glm::quat& turn);
    // The ground under `at` (the first collider, not a trigger, straight down from a little
    // over its feet; its feet where there is no physics), none within a few metres.
    std::optional<glm::vec3> groundUnder(const engine::GameObject& at) const;
    void addShadow(const engine::GameObject& at, const engine::GameObject& shape, glm::vec3 ground);

    std::vector<Noted> noted_;
    std::vector<const engine::GameObject*> walkers_;
    std::vector<const engine::GameObject*> figures_;  // scratch
    std::unordered_map<const engine::GameObject*, Gait> gaits_;
    std::unordered_map<const engine::GameObject*, glm::mat4> adjustments_;
    std::vector<BlobShadow> shadows_;
    const engine::Physics* physics_ = nullptr;  // this frame's, for finding the ground
};

}  // namespace client::world
