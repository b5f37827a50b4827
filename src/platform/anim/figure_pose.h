#pragma once
// Procedural poses for the greybox figures: where a person's arms, legs and body go for what
// it is doing, a horse's legs in its gait, a car's wheels rolling and steering. Pure maths on
// plain inputs, so tests read the pose a state gives without a window, and the renderer turns
// it into matrices.
//
// Every rotation turns a part about its own origin (a limb's shoulder or hip, a wheel's hub),
// in the axes of the figure that carries it: +z forward, +y up, +x to its right. The body's
// offset and tilt move the whole figure about its feet, parts and all.
#include <array>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// What a person is doing beyond walking, from its animator's states (see `personAction`).
enum class PersonAction { None, Carry, Place, Sit, Wave, Point, Ride };

// Of an animator's base and upper-layer states: an upper-layer gesture wins over the base
// layer's; a state no pose is made for (idle, walk, run, mount...) is None, since walking and
// running come from the figure's speed.
PersonAction personAction(std::string_view baseState, std::string_view upperState);

struct PersonMotion {
    float speed = 0;      // m/s over the ground
    float gaitPhase = 0;  // steps taken, in whole strides (one left and one right step)
    PersonAction action = PersonAction::None;
    float actionTime = 0;  // seconds in that action
    // A person standing idle who greets now and then (quest givers): a wave every few
    // seconds, `clock` (seconds, any origin) deciding when.
    bool greets = false;
    float clock = 0;
};

struct PersonPose {
    glm::vec3 bodyOffset{0.f};
    glm::quat bodyTilt{1.f, 0.f, 0.f, 0.f};
    glm::quat armLeft{1.f, 0.f, 0.f, 0.f}, armRight{1.f, 0.f, 0.f, 0.f};
    glm::quat legLeft{1.f, 0.f, 0.f, 0.f}, legRight{1.f, 0.f, 0.f, 0.f};
};

// Walking below `kRunFrom` m/s, running from there: the legs and arms swing against each
// other, wider and with a forward lean when running, and the body bobs twice a stride.
// Actions pose over that. An animator stays in an action's state until something plays
// another, so the one-off actions end by themselves: a pick bends down, lifts and holds what
// it took in front (the carry) for 3 s, then the arms drop; a place lowers it and rests; a
// wave lasts two of its clip's 1.5 s, a point 2.5 s; sitting ends when the figure walks.
inline constexpr float kWalkFrom = 0.2f;  // m/s: slower is standing
inline constexpr float kRunFrom = 3.5f;
PersonPose personPose(const PersonMotion& motion);

// How far a stride carries a person at this speed (metres), for advancing `gaitPhase`.
float personStrideLength(float speed);

// Anything on four legs (the horse, the wolves, the dog): legs in the order front left, front
// right, back left, back right, each turning about its hip.
struct FourLeggedPose {
    glm::vec3 bodyOffset{0.f};
    glm::quat bodyTilt{1.f, 0.f, 0.f, 0.f};
    std::array<glm::quat, 4> legs{glm::quat(1.f, 0.f, 0.f, 0.f), glm::quat(1.f, 0.f, 0.f, 0.f),
                                  glm::quat(1.f, 0.f, 0.f, 0.f), glm::quat(1.f, 0.f, 0.f, 0.f)};
};
using HorsePose = FourLeggedPose;

// The mount: walking and trotting move the legs in diagonal pairs; from `kGallopFrom` m/s the
// front pair and the back pair reach together and the body rocks.
inline constexpr float kGallopFrom = 10.f;
HorsePose horsePose(float speed, float gaitPhase);
float horseStrideLength(float speed);

// What an animal on foot does beyond walking: springing at what it attacks, lying dead.
enum class BeastAction { None, Attack, Dead };

struct BeastMotion {
    float speed = 0;      // m/s over the ground
    float gaitPhase = 0;  // strides
    BeastAction action = BeastAction::None;
    // Into an attack: seconds since it began, and when its bite lands (the lunge's height).
    float actionTime = 0;
    float strikeAt = 0.3f;
    // How high its back stands over its feet (metres): lying dead, the body rolls onto its
    // side and lies on the ground.
    float height = 0.8f;
};

// Walking in diagonal pairs, from `kBoundFrom` m/s bounding (front legs together, back legs
// together) with the back rocking. An attack crouches as it gathers itself, then springs
// forward at the strike with the front legs reaching and the back legs pushing off, and
// settles again; lying dead the legs stick out stiff.
inline constexpr float kBoundFrom = 2.5f;
FourLeggedPose beastPose(const BeastMotion& motion);
float beastStrideLength(float speed);

// What a clip or state name says a figure does, for figures that play named clips (the
// legacy Animation) rather than the people's animator states. Read loosely, by the word it
// holds, whatever its case: "walk" and "run" give the speed to walk or run at
// (`kClipWalkSpeed` / `kClipRunSpeed`) for a figure nothing moves, "idle" stands, a gesture
// poses a person, an attack or a death poses an animal. Anything else is standing.
inline constexpr float kClipWalkSpeed = 1.4f;
inline constexpr float kClipRunSpeed = 5.f;
struct ClipMeaning {
    float speed = 0;  // m/s the clip walks or runs at; 0 for standing
    PersonAction person = PersonAction::None;
    BeastAction beast = BeastAction::None;
};
ClipMeaning clipMeaning(std::string_view clipName);

// A car's wheel: rolled `rolledMetres` (negative backward) on a wheel of `radius`, and for
// a front wheel steered `steerDegrees` (positive to the right): the roll about the car's x
// axis, then the steer about its y, both over the wheel's own rest rotation.
glm::quat wheelTurn(float rolledMetres, float radius, float steerDegrees);

}  // namespace engine
