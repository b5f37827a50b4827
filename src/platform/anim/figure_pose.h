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

// A four-legged mount: legs in the order front left, front right, back left, back right.
struct HorsePose {
    glm::vec3 bodyOffset{0.f};
    glm::quat bodyTilt{1.f, 0.f, 0.f, 0.f};
    std::array<glm::quat, 4> legs{glm::quat(1.f, 0.f, 0.f, 0.f), glm::quat(1.f, 0.f, 0.f, 0.f),
                                  glm::quat(1.f, 0.f, 0.f, 0.f), glm::quat(1.f, 0.f, 0.f, 0.f)};
};

// Walking and trotting move the legs in diagonal pairs; from `kGallopFrom` m/s the front pair
// and the back pair reach together and the body rocks.
inline constexpr float kGallopFrom = 10.f;
HorsePose horsePose(float speed, float gaitPhase);
float horseStrideLength(float speed);

// A car's wheel: rolled `rolledMetres` (negative backward) on a wheel of `radius`, and for
// a front wheel steered `steerDegrees` (positive to the right): the roll about the car's x
// axis, then the steer about its y, both over the wheel's own rest rotation.
glm::quat wheelTurn(float rolledMetres, float radius, float steerDegrees);

}  // namespace engine
