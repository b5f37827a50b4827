// The poses the greybox figures take for what they do: where a limb's end goes (each limb
// hangs straight down at rest), how the body moves, how a horse's legs pair up in each gait
// and how a car's wheel rolls and steers.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/anim/figure_pose.h"

namespace {

using engine::PersonAction;
using engine::PersonMotion;
using engine::PersonPose;

// Where the end of a limb one unit long goes: +z forward, +y up, +x the figure's right.
glm::vec3 tip(const glm::quat& limb) {
    return limb * glm::vec3(0, -1, 0);
}

TEST(FigurePose, AnimatorStatesNameTheActions) {
    struct Case {
        const char* base;
        const char* upper;
        PersonAction action;
    } cases[] = {
        {"Idle", "Empty", PersonAction::None},  {"Walk", "", PersonAction::None},
        {"Run", "", PersonAction::None},        {"Pick", "Empty", PersonAction::Carry},
        {"Place", "", PersonAction::Place},     {"Sit", "", PersonAction::Sit},
        {"Wave", "", PersonAction::Wave},       {"Idle", "Wave", PersonAction::Wave},
        {"Pick", "Point", PersonAction::Point}, {"Ride", "", PersonAction::Ride},
        {"Mount", "", PersonAction::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::personAction(c.base, c.upper), c.action) << c.base << " / " << c.upper;
}

PersonMotion moving(float speed, float phase) {
    PersonMotion m;
    m.speed = speed;
    m.gaitPhase = phase;
    return m;
}

PersonMotion doing(PersonAction action, float time = 0.5f) {
    PersonMotion m;
    m.action = action;
    m.actionTime = time;
    return m;
}

TEST(FigurePose, StandingStillEveryLimbHangsDown) {
    for (float phase : {0.f, 0.25f, 0.6f}) {
        const PersonPose p = engine::personPose(moving(0.f, phase));
        for (const glm::quat& limb : {p.armLeft, p.armRight, p.legLeft, p.legRight})
            EXPECT_NEAR(tip(limb).y, -1.f, 1e-5f);
        EXPECT_EQ(p.bodyOffset, glm::vec3(0.f));
    }
}

// A quarter stride in, the left leg is forward and the right one back, each arm swings
// against its leg, and the body is up off its lowest point; running swings wider and leans.
TEST(FigurePose, WalkingAndRunningSwingLimbsAgainstEachOther) {
    const PersonPose walk = engine::personPose(moving(1.5f, 0.25f));
    EXPECT_GT(tip(walk.legLeft).z, 0.3f);
    EXPECT_LT(tip(walk.legRight).z, -0.3f);
    EXPECT_LT(tip(walk.armLeft).z, -0.2f);
    EXPECT_GT(tip(walk.armRight).z, 0.2f);
    const PersonPose stepping = engine::personPose(moving(1.5f, 0.5f));
    EXPECT_GT(stepping.bodyOffset.y, walk.bodyOffset.y) << "highest as the legs pass";

    const PersonPose run = engine::personPose(moving(5.f, 0.25f));
    EXPECT_GT(tip(run.legLeft).z, tip(walk.legLeft).z + 0.2f);
    EXPECT_GT(tip(run.armRight).z, tip(walk.armRight).z + 0.2f);
    const glm::vec3 up = run.bodyTilt * glm::vec3(0, 1, 0);
    EXPECT_GT(up.z, 0.1f) << "leans forward";
    EXPECT_NEAR((walk.bodyTilt * glm::vec3(0, 1, 0)).z, 0.f, 1e-5f);
}

TEST(FigurePose, ActionsPoseArmsAndLegs) {
    // A pick bends down reaching, then holds what it took in front, then lets go.
    const PersonPose reaching = engine::personPose(doing(PersonAction::Carry, 0.7f));
    EXPECT_GT((reaching.bodyTilt * glm::vec3(0, 1, 0)).z, 0.3f);
    const PersonPose carry = engine::personPose(doing(PersonAction::Carry, 2.f));
    EXPECT_GT(tip(carry.armLeft).z, 0.9f);
    EXPECT_GT(tip(carry.armRight).z, 0.9f);
    PersonMotion carrying = doing(PersonAction::Carry, 2.f);
    carrying.speed = 1.5f;
    carrying.gaitPhase = 0.25f;
    const PersonPose walkingWithIt = engine::personPose(carrying);
    EXPECT_GT(tip(walkingWithIt.armRight).z, 0.9f) << "the arms hold it while the legs walk";
    EXPECT_GT(tip(walkingWithIt.legLeft).z, 0.3f);
    EXPECT_NEAR(tip(engine::personPose(doing(PersonAction::Carry, 5.f)).armRight).y, -1.f, 1e-5f);

    const PersonPose placing = engine::personPose(doing(PersonAction::Place, 0.f));
    const PersonPose placed = engine::personPose(doing(PersonAction::Place, 0.6f));
    EXPECT_LT(tip(placed.armRight).y, tip(placing.armRight).y - 0.3f) << "lowers what it held";
    EXPECT_NEAR(tip(engine::personPose(doing(PersonAction::Place, 2.f)).armRight).y, -1.f, 1e-5f);

    const PersonPose sit = engine::personPose(doing(PersonAction::Sit, 30.f));
    EXPECT_GT(tip(sit.legLeft).z, 0.95f);
    EXPECT_GT(tip(sit.legRight).z, 0.95f);
    EXPECT_LT(sit.bodyOffset.y, -0.3f);
    PersonMotion getsUp = doing(PersonAction::Sit, 30.f);
    getsUp.speed = 1.5f;
    EXPECT_GE(engine::personPose(getsUp).bodyOffset.y, 0.f) << "walking off, no longer seated";

    for (float t : {0.f, 0.3f, 1.1f}) {
        const PersonPose wave = engine::personPose(doing(PersonAction::Wave, t));
        EXPECT_GT(tip(wave.armRight).y, 0.5f) << "raised above the shoulder, at " << t;
        EXPECT_NEAR(tip(wave.armLeft).y, -1.f, 1e-5f);
    }
    EXPECT_NEAR(tip(engine::personPose(doing(PersonAction::Wave, 4.f)).armRight).y, -1.f, 1e-5f)
        << "the wave is over";
    EXPECT_NE(engine::personPose(doing(PersonAction::Wave, 0.f)).armRight,
              engine::personPose(doing(PersonAction::Wave, 0.1f)).armRight)
        << "the hand moves";

    const PersonPose point = engine::personPose(doing(PersonAction::Point));
    EXPECT_GT(tip(point.armRight).z, 0.95f);

    // Astride: legs forward and apart, still while the horse moves.
    PersonMotion riding = doing(PersonAction::Ride);
    riding.speed = 5.f;
    const PersonPose ride = engine::personPose(riding);
    EXPECT_GT(tip(ride.legLeft).z, 0.5f);
    EXPECT_LT(tip(ride.legLeft).x, -0.2f);
    EXPECT_GT(tip(ride.legRight).x, 0.2f);
    EXPECT_EQ(ride.bodyOffset, glm::vec3(0.f));
}

// Someone who greets waves now and then while standing, never while walking.
TEST(FigurePose, GreetersWaveEveryFewSeconds) {
    PersonMotion m;
    m.greets = true;
    int raised = 0;
    for (float clock = 0.f; clock < 10.f; clock += 0.25f) {
        m.clock = clock;
        raised += tip(engine::personPose(m).armRight).y > 0.5f;
    }
    EXPECT_GT(raised, 4);
    EXPECT_LT(raised, 30);
    m.clock = 0.5f;
    m.speed = 1.5f;
    EXPECT_LT(tip(engine::personPose(m).armRight).y, 0.f);
}

TEST(FigurePose, AHorseTrotsInDiagonalPairsAndGallopsFrontAndBack) {
    const engine::HorsePose still = engine::horsePose(0.f, 0.25f);
    for (const glm::quat& leg : still.legs) EXPECT_NEAR(tip(leg).y, -1.f, 1e-5f);

    const engine::HorsePose trot = engine::horsePose(7.f, 0.25f);
    EXPECT_GT(tip(trot.legs[0]).z, 0.3f);                          // front left forward
    EXPECT_NEAR(tip(trot.legs[3]).z, tip(trot.legs[0]).z, 1e-5f);  // with back right
    EXPECT_NEAR(tip(trot.legs[1]).z, -tip(trot.legs[0]).z, 1e-5f);
    EXPECT_NEAR(tip(trot.legs[2]).z, -tip(trot.legs[0]).z, 1e-5f);

    const engine::HorsePose gallop = engine::horsePose(14.f, 0.25f);
    EXPECT_GT(tip(gallop.legs[0]).z, tip(trot.legs[0]).z) << "reaches further";
    EXPECT_NEAR(tip(gallop.legs[1]).z, tip(gallop.legs[0]).z, 1e-5f);
    EXPECT_NEAR(tip(gallop.legs[2]).z, -tip(gallop.legs[0]).z, 1e-5f);
    EXPECT_NEAR(tip(gallop.legs[3]).z, -tip(gallop.legs[0]).z, 1e-5f);
    EXPECT_GT(engine::horseStrideLength(14.f), engine::horseStrideLength(7.f));
}

// An animal on foot: legs in the order front left, front right, back left, back right.
engine::BeastMotion beast(float speed, float phase, engine::BeastAction action = {},
                          float time = 0.f) {
    engine::BeastMotion m;
    m.speed = speed;
    m.gaitPhase = phase;
    m.action = action;
    m.actionTime = time;
    m.strikeAt = 0.3f;
    m.height = 0.95f;
    return m;
}

// A quarter stride in: walking, the diagonal pairs reach against each other; bounding, the
// front pair reaches together and the back pair pushes back; standing, every leg hangs down.
TEST(FigurePose, AnAnimalWalksInDiagonalPairsAndBoundsFrontAndBack) {
    struct Case {
        float speed;
        float frontLeft, frontRight, backLeft, backRight;  // sign of each leg's reach forward
    } cases[] = {
        {0.f, 0, 0, 0, 0},
        {1.2f, 1, -1, -1, 1},
        {4.f, 1, 1, -1, -1},
    };
    for (const Case& c : cases) {
        const engine::FourLeggedPose p = engine::beastPose(beast(c.speed, 0.25f));
        const float want[4] = {c.frontLeft, c.frontRight, c.backLeft, c.backRight};
        for (std::size_t i = 0; i < 4; ++i) {
            const float reach = tip(p.legs[i]).z;
            if (want[i] == 0)
                EXPECT_NEAR(reach, 0.f, 1e-5f) << "leg " << i << " at " << c.speed;
            else
                EXPECT_GT(reach * want[i], 0.25f) << "leg " << i << " at " << c.speed;
        }
    }
    EXPECT_GT(engine::beastStrideLength(4.f), engine::beastStrideLength(1.2f));
}

// An attack gathers (body low, head down) before the bite, springs forward at it with the
// front legs reaching and the back legs pushing off, and is back standing a while after;
// dead, the body lies on its side.
TEST(FigurePose, AnAnimalLungesAtItsBiteAndLiesDownDead) {
    using engine::BeastAction;
    const engine::FourLeggedPose gathering =
        engine::beastPose(beast(0, 0, BeastAction::Attack, 0.2f));
    EXPECT_LT(gathering.bodyOffset.y, -0.03f);
    EXPECT_LT((gathering.bodyTilt * glm::vec3(0, 0, 1)).y, -0.05f) << "head down";

    const engine::FourLeggedPose biting =
        engine::beastPose(beast(0, 0, BeastAction::Attack, 0.32f));
    EXPECT_GT(biting.bodyOffset.z, 0.25f) << "springs forward";
    EXPECT_GT(biting.bodyOffset.y, 0.05f);
    for (std::size_t front : {0u, 1u}) EXPECT_GT(tip(biting.legs[front]).z, 0.6f);
    for (std::size_t back : {2u, 3u}) EXPECT_LT(tip(biting.legs[back]).z, -0.4f);

    const engine::FourLeggedPose settled = engine::beastPose(beast(0, 0, BeastAction::Attack, 1.f));
    EXPECT_NEAR(glm::length(settled.bodyOffset), 0.f, 1e-4f);
    for (const glm::quat& leg : settled.legs) EXPECT_NEAR(tip(leg).y, -1.f, 1e-4f);

    const engine::FourLeggedPose dead = engine::beastPose(beast(3.f, 0.25f, BeastAction::Dead));
    const glm::vec3 up = dead.bodyTilt * glm::vec3(0, 1, 0);
    EXPECT_NEAR(std::abs(up.x), 1.f, 1e-4f) << "on its side";
    EXPECT_GT(dead.bodyOffset.y, 0.f) << "on the ground, not in it";
    // What was its back lies on the ground beside where it stood, about where its feet were.
    const glm::vec3 back = dead.bodyOffset + dead.bodyTilt * glm::vec3(0, 0.95f, 0);
    EXPECT_NEAR(back.y, dead.bodyOffset.y, 1e-4f);
    EXPECT_LT(std::abs(back.x), 0.2f);
}

// Named clips by the word they hold, whatever their case.
TEST(FigurePose, ClipNamesSayWhatAFigureDoes) {
    using engine::BeastAction;
    struct Case {
        const char* name;
        float speed;
        PersonAction person;
        BeastAction beast;
    } cases[] = {
        {"idle", 0, PersonAction::None, BeastAction::None},
        {"walk", engine::kClipWalkSpeed, PersonAction::None, BeastAction::None},
        {"Wolf_Trot", engine::kClipWalkSpeed, PersonAction::None, BeastAction::None},
        {"RUN", engine::kClipRunSpeed, PersonAction::None, BeastAction::None},
        {"wave", 0, PersonAction::Wave, BeastAction::None},
        {"sit_down", 0, PersonAction::Sit, BeastAction::None},
        {"pickup", 0, PersonAction::Carry, BeastAction::None},
        {"Bite", 0, PersonAction::None, BeastAction::Attack},
        {"attack1", 0, PersonAction::None, BeastAction::Attack},
        {"Die", 0, PersonAction::None, BeastAction::Dead},
        {"jump", 0, PersonAction::None, BeastAction::None},
        {"", 0, PersonAction::None, BeastAction::None},
    };
    for (const Case& c : cases) {
        const engine::ClipMeaning m = engine::clipMeaning(c.name);
        EXPECT_EQ(m.speed, c.speed) << c.name;
        EXPECT_EQ(m.person, c.person) << c.name;
        EXPECT_EQ(m.beast, c.beast) << c.name;
    }
}

TEST(FigurePose, WheelsRollAsFarAsTheCarGoesAndTheFrontOnesSteer) {
    const float radius = 0.3f;
    // A quarter turn forward carries the top of the wheel to its front.
    const glm::quat rolled = engine::wheelTurn(radius * glm::half_pi<float>(), radius, 0.f);
    const glm::vec3 top = rolled * glm::vec3(0, 1, 0);
    EXPECT_NEAR(top.z, 1.f, 1e-5f);
    const glm::vec3 back =
        engine::wheelTurn(-radius * glm::half_pi<float>(), radius, 0.f) * glm::vec3(0, 1, 0);
    EXPECT_NEAR(back.z, -1.f, 1e-5f);
    // Steered right, the wheel's heading (its roll direction) turns to +x.
    const glm::vec3 heading = engine::wheelTurn(0.f, radius, 30.f) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(heading.x, 0.5f, 1e-5f);
    EXPECT_EQ(engine::wheelTurn(1.f, 0.f, 0.f), glm::quat(1, 0, 0, 0)) << "no radius: no roll";
}

}  // namespace
