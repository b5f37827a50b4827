// The small world pieces that hurt, fail, reward or bring enemies: the damage area per entry,
// the area to avoid failing the running level, the respawner's random square, timing and
// name (and its missing or vanished spawn points), the player collision ignored 0.2 s after
// the start on real physics, and the experience given once.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <string>
#include <vector>

#include "checkpoints/global_condition.h"
#include "combat/hazard_areas.h"
#include "combat/player_effects.h"
#include "combat/respawn_monster_c.h"
#include "mission/gameplay_world.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/physics/colliders.h"

namespace {

using engine::CharacterStatus;
using engine::GameObject;
using engine::Ref;
using namespace outrider;

// A character that takes 50 from a physical hit of 50 and 10 from a magic one.
CharacterStatus& toughStatus(GameObject& o) {
    auto& s = o.addComponent<CharacterStatus>();
    s.health = s.maxHealth = 1000;
    // With def 0 and mdef 40 the loss tells the two kinds of hit apart: 50 - 0 takes 50, while 50
    // - 40 would take only 10 and leave 990.
    s.def = 0;
    s.mdef = 40;
    s.elementEffective = {100, 100};
    return s;
}

// Hands back the collider because the tests pass it to beginContact and endContact themselves.
engine::Collider& trigger(GameObject& o) {
    auto& c = o.addComponent<engine::Collider>();
    c.isTrigger = true;
    return c;
}

TEST(DamageArea, HurtsThePlayerOncePerEntryWithAPhysicalHit) {
    testworld::TestWorld w;
    GameObject& spikes = w.make("Spikes");
    engine::Collider& area = trigger(spikes);
    spikes.addComponent<DamageAreaC>();
    GameObject& player = w.make("Player");
    player.setTag("Player");
    engine::Collider& body = player.addComponent<engine::Collider>();
    CharacterStatus& status = toughStatus(player);

    w.beginContact(area, body);
    w.stepFixed();
    EXPECT_EQ(status.health, 950);
    w.advance(0.5);  // standing inside
    EXPECT_EQ(status.health, 950);
    // Leaving and coming back makes a second entry, so the health goes 1000, 950, then 900.
    w.endContact(area, body);
    w.stepFixed();
    w.beginContact(area, body);
    w.stepFixed();
    EXPECT_EQ(status.health, 900);
    EXPECT_EQ(w.errorCount(), 0u);
}

TEST(DamageArea, APlayerWithoutAStatusIsOnlyReported) {
    testworld::TestWorld w;
    GameObject& spikes = w.make("Spikes");
    engine::Collider& area = trigger(spikes);
    spikes.addComponent<DamageAreaC>();
    GameObject& player = w.make("Player");
    player.setTag("Player");
    w.beginContact(area, player.addComponent<engine::Collider>());
    w.stepFixed();
    EXPECT_TRUE(
        w.logged("DamageAreaC on 'Spikes': 'Player' has no CharacterStatus to take the "
                 "damage"));
    // The missing status is logged below the error level, so the count stays at 0.
    EXPECT_EQ(w.errorCount(), 0u);
}

// The gameplay scene with level 1 running, a damage area and an area to avoid.
struct HazardWorld {
    HazardWorld() {
        // Levels are indexed from 0 here, so this starts level 1. Without a running level the lava
        // would do nothing.
        g.takeLevel(0);
        GameObject& spikes = w.make("Spikes");
        spikesTrigger = trigger(spikes);
        spikes.addComponent<DamageAreaC>();
        GameObject& lava = w.make("Lava");
        lavaTrigger = trigger(lava);
        lava.addComponent<AvoidObject>();
        lavaObject = lava;
    }
    // One whole visit: the contact begins, is stepped, ends and is stepped again. Nothing is left
    // touching, so the next visit by the same pair is a new entry.
    void enter(engine::Collider& area, engine::Collider& who) {
        w.beginContact(area, who);
        w.stepFixed();
        w.endContact(area, who);
        w.stepFixed();
    }
    // Must stay declared before `w`, which is bound to a part of it: members are initialized in
    // the order of their declaration.
    testworld::GameplayWorld g;
    testworld::TestWorld& w = g.w;
    Ref<engine::Collider> spikesTrigger, lavaTrigger;
    Ref<GameObject> lavaObject;
};

TEST(AvoidObject, ThePlayerTouchingItFailsTheLevelAndAnEnemyDoesNothing) {
    HazardWorld h;
    GameObject& goblin = h.w.make("Goblin");
    goblin.setTag("Enemy");
    engine::Collider& goblinBody = goblin.addComponent<engine::Collider>();
    CharacterStatus& goblinStatus = toughStatus(goblin);
    // The enemy visits both areas before the player does, so the log must still be free of
    // "failed" when its part is checked.
    h.enter(*h.spikesTrigger, goblinBody);
    h.enter(*h.lavaTrigger, goblinBody);
    EXPECT_EQ(goblinStatus.health, 1000);
    EXPECT_FALSE(h.w.logged("failed"));

    h.enter(*h.lavaTrigger, *h.g.playerBody);
    EXPECT_EQ(h.w.log().count("failed"), 1u);
    EXPECT_TRUE(h.lavaObject);  // the volume stays
    // The popup does not have to be up at once; this only requires it to be showing 2.5 s after
    // the touch.
    h.w.advance(2.5);
    EXPECT_TRUE(h.g.levelFailPopup->activeSelf());
}

TEST(AvoidObject, OutsideARunningLevelNothingHappens) {
    testworld::GameplayWorld g;
    GameObject& lava = g.w.make("Lava");
    engine::Collider& area = trigger(lava);
    lava.addComponent<AvoidObject>();
    g.w.beginContact(area, *g.playerBody);
    g.w.stepFixed();
    EXPECT_FALSE(g.w.logged("failed"));
    EXPECT_EQ(g.w.errorCount(), 0u);
}

// A map with the enemy template "Goblin" far away, the respawner, and spawn points.
struct RespawnWorld {
    explicit RespawnWorld(std::uint64_t seed) : w(testworld::TestWorldOptions{1.0 / 60.0, seed}) {
        GameObject& goblin = w.make("Goblin");
        goblin.setTag("Enemy");
        // A copy left at the template's place would be caught by the square check: against a point
        // at x = 100 its offset would be 400, far above 10.
        goblin.transform().setPosition({500, -50, 500});
        goblinTemplate = goblin;
    }
    GameObject& point(const std::string& name, glm::vec3 at) {
        GameObject& p = w.make(name);
        p.setTag("SpawnPoint");
        p.transform().setPosition(at);
        // The turn gives the rotation check something to find. An unturned enemy would score
        // cos(15 degrees), about 0.966, against the 1 that is expected.
        p.transform().setRotation(glm::angleAxis(glm::radians(30.f), glm::vec3(0, 1, 0)));
        return p;
    }
    // Call this after the points are made and set up: the respawner settles on its point before
    // the wait, not at the spawn.
    void startRespawner() {
        GameObject& r = w.make("Respawner");
        r.addComponent<RespawnMonsterC>().enemy = goblinTemplate;
        respawner = r;
        w.step();  // it starts
    }
    // The spawned enemies: named like the template, and not the template itself.
    std::vector<GameObject*> spawned() {
        std::vector<GameObject*> out;
        // Only root objects are searched, so an enemy spawned under a parent would not be counted.
        // The template shares the name and is told apart by its address.
        for (GameObject* root : w.engine().sceneRoots())
            if (root->name() == "Goblin" && root != goblinTemplate.get()) out.push_back(root);
        return out;
    }
    testworld::TestWorld w;
    Ref<GameObject> goblinTemplate, respawner;
};

TEST(RespawnMonster, BringsOneEnemyIntoTheSquareOfARandomPointAfterTheDelay) {
    const glm::vec3 pointA{0, 0, 0}, pointB{100, 2, 0};
    std::set<float> xs;
    int atA = 0, atB = 0;
    // One run brings one enemy, so the randomness is judged over twelve seeded worlds. The trace
    // names the seed, and that world can be run again with the same draws.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        RespawnWorld r(seed);
        r.point("A", pointA);
        r.point("B", pointB);
        r.startRespawner();
        // The spawn is due at 3 s. With the starting frame of 1/60 s this reaches about 2.92 s,
        // and the next advance about 3.12 s.
        r.w.advance(2.9);
        EXPECT_TRUE(r.spawned().empty());
        r.w.advance(0.2);
        const auto enemies = r.spawned();
        // An assertion, not an expectation, because the lines below read enemies[0].
        ASSERT_EQ(enemies.size(), 1u);
        const engine::Transform& t = enemies[0]->transform();
        // The squares cover x from 0 to 10 and from 100 to 110, so 50 separates them cleanly.
        const glm::vec3 from = t.position().x < 50 ? pointA : pointB;
        (from == pointA ? atA : atB) += 1;
        const glm::vec3 offset = t.position() - from;
        EXPECT_GE(offset.x, 0.f);
        EXPECT_LE(offset.x, 10.f);
        EXPECT_EQ(offset.y, 0.f);
        EXPECT_GE(offset.z, 0.f);
        EXPECT_LE(offset.z, 10.f);
        xs.insert(offset.x);
        // A quaternion and its negative are the same rotation, hence the absolute value: 1 means
        // equal.
        EXPECT_NEAR(glm::abs(glm::dot(t.rotation(),
                                      glm::angleAxis(glm::radians(30.f), glm::vec3(0, 1, 0)))),
                    1.f, 1e-5f);
        EXPECT_EQ(enemies[0]->tag(), "Enemy");
        // The respawner goes 1 s after the spawn, and spawns nothing more.
        r.w.advance(0.7);
        EXPECT_TRUE(r.respawner);
        r.w.advance(0.4);
        EXPECT_FALSE(r.respawner);
        r.w.advance(3);
        EXPECT_EQ(r.spawned().size(), 1u);
    }
    // A choice stuck on one point would leave the other count at 0.
    EXPECT_GT(atA, 0);
    EXPECT_GT(atB, 0);
    // Equal offsets collapse in the set, so more than half of the twelve draws must differ.
    EXPECT_GT(xs.size(), 6u);
}

TEST(RespawnMonster, WithoutASpawnPointItOnlyGoesAfterTheDelayAndASecond) {
    RespawnWorld r(1);
    GameObject& hidden = r.point("Hidden", {0, 0, 0});
    hidden.setActive(false);  // only active points count
    r.startRespawner();
    // The whole time is still served with no point to use: 3 s of delay and 1 s more, bracketed
    // here by 3.9 and 4.1 s.
    r.w.advance(3.9);
    EXPECT_TRUE(r.respawner);
    r.w.advance(0.2);
    EXPECT_FALSE(r.respawner);
    EXPECT_TRUE(r.spawned().empty());
    EXPECT_EQ(r.w.errorCount(), 0u);
}

TEST(RespawnMonster, APointRemovedDuringTheWaitMeansNoEnemy) {
    RespawnWorld r(1);
    GameObject& only = r.point("Only", {0, 0, 0});
    r.startRespawner();
    r.w.advance(1);
    r.w.engine().destroy(only);
    // Now at 3.2 s: past the moment of the spawn, but before the respawner goes at 4 s.
    r.w.advance(2.2);
    EXPECT_TRUE(r.spawned().empty());
    EXPECT_TRUE(
        r.w.logged("RespawnMonsterC on 'Respawner': its spawn point was removed during "
                   "the wait; no enemy is spawned"));
    EXPECT_TRUE(r.respawner);
    r.w.advance(1);
    EXPECT_FALSE(r.respawner);
}

class IgnorePlayerCollision : public testing::Test {
protected:
    // Each call adds another box, so calling it twice on one object gives that object two
    // colliders.
    engine::Collider& box(GameObject& o) { return o.addComponent<engine::BoxCollider>(); }
    // The component finds its player through this global record. The players in these tests carry
    // no tag.
    Ref<GameObject>& mainPlayer() { return w.engine().record<GlobalConditions>().mainPlayer; }

    testworld::TestWorld w;
};

TEST_F(IgnorePlayerCollision, ThePairIsIgnoredFromAFifthOfASecondOn) {
    GameObject& player = w.make("Player");
    engine::Collider& playerBox = box(player);
    mainPlayer() = player;
    GameObject& fence = w.make("Fence");
    fence.transform().setPosition({5, 0, 0});
    engine::Collider& fenceBox = box(fence);
    box(fence);  // only the first collider of each side
    fence.addComponent<IgnorePlayerCollisionC>();
    // 0.15 s is short of the 0.2 s mark, and 0.1 s more passes it.
    w.advance(0.15);
    EXPECT_FALSE(w.physics().isIgnoring(playerBox, fenceBox));
    w.advance(0.1);
    EXPECT_TRUE(w.physics().isIgnoring(playerBox, fenceBox));
    // Index 1 is the fence's second box, which must still collide with the player.
    EXPECT_FALSE(w.physics().isIgnoring(playerBox, *fence.getComponents<engine::Collider>()[1]));
}

TEST_F(IgnorePlayerCollision, WithoutAMainPlayerThenNothingIsRetried) {
    EXPECT_FALSE(mainPlayer());  // a new engine has none
    GameObject& fence = w.make("Fence");
    engine::Collider& fenceBox = box(fence);
    fence.addComponent<IgnorePlayerCollisionC>();
    // The 0.2 s mark passes while the record is empty. Setting the player afterwards must not
    // bring the pair back into question.
    w.advance(0.3);
    GameObject& player = w.make("Player");
    engine::Collider& playerBox = box(player);
    mainPlayer() = player;
    w.advance(1);
    EXPECT_FALSE(w.physics().isIgnoring(playerBox, fenceBox));
    EXPECT_EQ(w.errorCount(), 0u);
}

TEST(GainEXP, GivesThePlayerItsExperienceOnceAtTheStart) {
    testworld::TestWorld w;
    GameObject& player = w.make("Player");
    player.setTag("Player");
    CharacterStatus& status = player.addComponent<CharacterStatus>();
    auto& gain = w.make("Shrine").addComponent<GainEXPC>();
    w.step();
    EXPECT_EQ(status.exp, 20);
    // The test never sets this field; the component filled it in when it looked up the player.
    EXPECT_EQ(gain.player.get(), &player);
    w.advance(2);
    EXPECT_EQ(status.exp, 20);
    // 20 is below the 100 experience that a new status needs for its next level.
    EXPECT_EQ(status.level, 1);
}

TEST(GainEXP, APlayerWhoComesLaterGetsNothing) {
    testworld::TestWorld w;
    Ref<GameObject> shrine = w.make("Shrine");
    shrine->addComponent<GainEXPC>();
    // The shrine starts here with no player in the scene, which uses up its only chance to give.
    w.step();
    GameObject& player = w.make("Player");
    player.setTag("Player");
    CharacterStatus& status = player.addComponent<CharacterStatus>();
    w.advance(1);
    EXPECT_EQ(status.exp, 0);
    EXPECT_TRUE(shrine);  // the object stays
}

}  // namespace
