#include "platform/anim/figure_pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

constexpr float kTau = glm::two_pi<float>();

float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

float radians(float degrees) {
    return glm::radians(degrees);
}

// A limb hanging down swung forward (negative: back) by `degrees`.
glm::quat swingForward(float degrees) {
    return glm::angleAxis(-radians(degrees), glm::vec3(1, 0, 0));
}

// An arm hanging down raised out to its side: +x for the right arm, -x for the left.
glm::quat raiseRight(float degrees) {
    return glm::angleAxis(radians(degrees), glm::vec3(0, 0, 1));
}
glm::quat raiseLeft(float degrees) {
    return glm::angleAxis(-radians(degrees), glm::vec3(0, 0, 1));
}

// The right arm up and waving from the elbow it does not have: a few swings a second.
glm::quat waving(float time) {
    return raiseRight(150.f + 18.f * std::sin(time * kTau * 2.5f));
}

constexpr float kWaveLength = 1.5f;   // seconds, like the wave clip
constexpr float kGreetEvery = 5.f;    // seconds between a bystander's waves
constexpr float kPlaceLength = 0.6f;  // seconds to lower what was carried

// An animator stays in an action's state until something plays another, so the poses of the
// one-off actions end by themselves: a pick reaches down, lifts and holds, then lets the arms
// drop; a wave goes on for two of its clip's lengths; a point holds a while. Sitting lasts
// until the figure walks off.
constexpr float kPickReach = 0.7f;  // bent down, reaching
constexpr float kPickLift = 1.5f;   // up again, holding it in front
constexpr float kCarryUntil = 3.f;  // then the arms drop
constexpr float kArmsDrop = 0.6f;   // seconds the arms take to drop
constexpr float kWaveHold = 2.f * kWaveLength;
constexpr float kPointHold = 2.5f;

// What the pose shows of `action` `time` seconds in, at `speed`.
PersonAction shownAction(PersonAction action, float time, float speed) {
    switch (action) {
        case PersonAction::Sit:
            return speed >= kWalkFrom ? PersonAction::None : action;
        case PersonAction::Carry:
            return time >= kCarryUntil + kArmsDrop ? PersonAction::None : action;
        case PersonAction::Place:
            return time >= 2.f * kPlaceLength ? PersonAction::None : action;
        case PersonAction::Wave:
            return time >= kWaveHold ? PersonAction::None : action;
        case PersonAction::Point:
            return time >= kPointHold ? PersonAction::None : action;
        default:
            return action;
    }
}

}  // namespace

PersonAction personAction(std::string_view baseState, std::string_view upperState) {
    if (upperState == "Wave") return PersonAction::Wave;
    if (upperState == "Point") return PersonAction::Point;
    if (baseState == "Pick") return PersonAction::Carry;
    if (baseState == "Place") return PersonAction::Place;
    if (baseState == "Sit") return PersonAction::Sit;
    if (baseState == "Wave") return PersonAction::Wave;
    if (baseState == "Ride") return PersonAction::Ride;
    return PersonAction::None;
}

float personStrideLength(float speed) {
    return std::clamp(0.9f + 0.35f * speed, 1.1f, 3.2f);
}

PersonPose personPose(const PersonMotion& m) {
    PersonPose pose;
    const PersonAction action = shownAction(m.action, m.actionTime, m.speed);
    const bool seated = action == PersonAction::Sit || action == PersonAction::Ride;
    if (!seated) {
        // How much of a walk (0 standing .. 1 walking) and of a run on top of it.
        const float walk = smooth(0.f, kWalkFrom * 4.f, m.speed) * (m.speed >= kWalkFrom);
        const float run = smooth(kRunFrom - 1.f, kRunFrom + 0.5f, m.speed);
        const float s = std::sin(m.gaitPhase * kTau);
        const float legSwing = walk * (28.f + 22.f * run) * s;
        const float armSwing = walk * (22.f + 28.f * run) * s;
        pose.legLeft = swingForward(legSwing);
        pose.legRight = swingForward(-legSwing);
        pose.armLeft = swingForward(-armSwing);
        pose.armRight = swingForward(armSwing);
        // Highest as a leg passes under the body: twice a stride.
        const float bob = walk * (0.04f + 0.05f * run) * std::abs(std::cos(m.gaitPhase * kTau));
        pose.bodyOffset = glm::vec3(0.f, bob, 0.f);
        pose.bodyTilt = glm::angleAxis(radians(10.f * run), glm::vec3(1, 0, 0));
    }
    switch (action) {
        case PersonAction::None:
            if (m.greets && m.speed < kWalkFrom) {
                const float t = std::fmod(std::max(m.clock, 0.f), kGreetEvery);
                if (t < kWaveLength) pose.armRight = waving(t);
            }
            break;
        case PersonAction::Carry: {
            const float t = m.actionTime;
            const float bend =
                smooth(0.f, kPickReach, t) * (1.f - smooth(kPickReach, kPickLift, t));
            const float held = smooth(kPickReach, kPickLift, t);
            const float dropped = smooth(kCarryUntil, kCarryUntil + kArmsDrop, t);
            pose.armLeft = pose.armRight =
                swingForward((40.f * bend + 75.f * held) * (1.f - dropped));
            pose.bodyTilt = glm::angleAxis(radians(30.f * bend), glm::vec3(1, 0, 0));
            break;
        }
        case PersonAction::Place: {
            // Bent forward with it held out, lowering it, then the arms back down.
            const float lowered = smooth(0.f, kPlaceLength, m.actionTime);
            const float rested = smooth(kPlaceLength, 2.f * kPlaceLength, m.actionTime);
            pose.armLeft = pose.armRight = swingForward((75.f - 45.f * lowered) * (1.f - rested));
            pose.bodyTilt = glm::angleAxis(radians(20.f * (1.f - lowered)), glm::vec3(1, 0, 0));
            break;
        }
        case PersonAction::Wave:
            pose.armRight = waving(m.actionTime);
            break;
        case PersonAction::Point:
            pose.armRight = swingForward(90.f);
            break;
        case PersonAction::Sit:
            // Thighs forward, the body down by about their length, hands on the knees.
            pose.legLeft = pose.legRight = swingForward(85.f);
            pose.armLeft = pose.armRight = swingForward(40.f);
            pose.bodyOffset = glm::vec3(0.f, -0.45f, 0.f);
            break;
        case PersonAction::Ride:
            // Astride: legs forward and apart, hands forward on the reins.
            pose.legLeft = swingForward(45.f) * raiseLeft(25.f);
            pose.legRight = swingForward(45.f) * raiseRight(25.f);
            pose.armLeft = pose.armRight = swingForward(50.f);
            break;
    }
    return pose;
}

namespace {

// Four legs swinging in diagonal pairs (front left with back right), blending into front and
// back pairs as `bound` goes from 0 to 1; the body bobs twice a stride and, bounding, rocks
// nose up and down by `rock` degrees.
FourLeggedPose fourLegGait(float moving, float bound, float gaitPhase, float swing, float bob,
                           float rock) {
    FourLeggedPose pose;
    const float a = std::sin(gaitPhase * kTau);
    const float diagonal[4] = {a, -a, -a, a};
    const float pairs[4] = {a, a, -a, -a};
    for (std::size_t i = 0; i < 4; ++i)
        pose.legs[i] = swingForward(swing * ((1.f - bound) * diagonal[i] + bound * pairs[i]));
    pose.bodyOffset = glm::vec3(0.f, moving * bob * std::abs(std::cos(gaitPhase * kTau)), 0.f);
    pose.bodyTilt =
        glm::angleAxis(radians(rock * bound * std::cos(gaitPhase * kTau)), glm::vec3(1, 0, 0));
    return pose;
}

// Whether `name` holds `word`, whatever the case of either.
bool holds(std::string_view name, std::string_view word) {
    if (word.size() > name.size()) return false;
    for (std::size_t i = 0; i + word.size() <= name.size(); ++i) {
        std::size_t j = 0;
        while (j < word.size() && std::tolower(static_cast<unsigned char>(name[i + j])) == word[j])
            ++j;
        if (j == word.size()) return true;
    }
    return false;
}

}  // namespace

float horseStrideLength(float speed) {
    return std::clamp(1.4f + 0.35f * speed, 1.6f, 6.f);
}

HorsePose horsePose(float speed, float gaitPhase) {
    const float moving = smooth(0.f, 1.f, std::abs(speed));
    const float gallop = smooth(kGallopFrom - 1.5f, kGallopFrom + 1.f, std::abs(speed));
    return fourLegGait(moving, gallop, gaitPhase, moving * (22.f + 13.f * gallop),
                       0.05f + 0.05f * gallop, 6.f);
}

float beastStrideLength(float speed) {
    return std::clamp(0.7f + 0.3f * speed, 0.8f, 3.f);
}

FourLeggedPose beastPose(const BeastMotion& m) {
    if (m.action == BeastAction::Dead) {
        // On its right side, the back where its legs stood, the legs out stiff and a little
        // apart.
        FourLeggedPose pose;
        pose.bodyTilt = glm::angleAxis(radians(90.f), glm::vec3(0, 0, 1));
        pose.bodyOffset = glm::vec3(m.height, 0.25f * m.height, 0.f);
        pose.legs = {swingForward(20.f), swingForward(35.f), swingForward(-20.f),
                     swingForward(-35.f)};
        return pose;
    }
    const float speed = std::abs(m.speed);
    const float moving = smooth(0.f, 0.6f, speed);
    const float bound = smooth(kBoundFrom - 0.8f, kBoundFrom + 0.5f, speed);
    FourLeggedPose pose = fourLegGait(moving, bound, m.gaitPhase, moving * (25.f + 20.f * bound),
                                      0.03f + 0.04f * bound, 10.f);
    if (m.action != BeastAction::Attack) return pose;
    // Gathering itself until the bite, springing at it, settling after.
    const float t = m.actionTime, strike = std::max(m.strikeAt, 0.1f);
    const float crouch = smooth(0.f, strike * 0.8f, t) * (1.f - smooth(strike * 0.8f, strike, t));
    const float spring =
        smooth(strike * 0.8f, strike, t) * (1.f - smooth(strike + 0.1f, strike + 0.45f, t));
    const float front = 55.f * spring - 15.f * crouch;
    const float back = -40.f * spring + 20.f * crouch;
    pose.legs = {swingForward(front), swingForward(front), swingForward(back), swingForward(back)};
    pose.bodyOffset += glm::vec3(0.f, m.height * (0.12f * spring - 0.12f * crouch),
                                 m.height * (0.4f * spring - 0.1f * crouch));
    // Head down as it gathers, up as it leaps.
    pose.bodyTilt = glm::angleAxis(radians(10.f * crouch - 12.f * spring), glm::vec3(1, 0, 0));
    return pose;
}

ClipMeaning clipMeaning(std::string_view name) {
    ClipMeaning c;
    if (holds(name, "run") || holds(name, "sprint") || holds(name, "gallop"))
        c.speed = kClipRunSpeed;
    else if (holds(name, "walk") || holds(name, "trot"))
        c.speed = kClipWalkSpeed;
    else if (holds(name, "wave"))
        c.person = PersonAction::Wave;
    else if (holds(name, "point"))
        c.person = PersonAction::Point;
    else if (holds(name, "sit"))
        c.person = PersonAction::Sit;
    else if (holds(name, "pick") || holds(name, "carry"))
        c.person = PersonAction::Carry;
    else if (holds(name, "place"))
        c.person = PersonAction::Place;
    else if (holds(name, "ride"))
        c.person = PersonAction::Ride;
    else if (holds(name, "attack") || holds(name, "bite") || holds(name, "lunge"))
        c.beast = BeastAction::Attack;
    else if (holds(name, "dead") || holds(name, "die") || holds(name, "death"))
        c.beast = BeastAction::Dead;
    return c;
}

glm::quat wheelTurn(float rolledMetres, float radius, float steerDegrees) {
    const float roll = radius > 0.f ? rolledMetres / radius : 0.f;
    return glm::angleAxis(radians(steerDegrees), glm::vec3(0, 1, 0)) *
           glm::angleAxis(roll, glm::vec3(1, 0, 0));
}

}  // namespace engine
