// The content rules of the spawners and hazards, run as the checker runs them: on objects
// built into a detached tree (nothing woken), through the rules each type registers. The
// sound pieces report nothing; each broken one reports what a designer should read, as a
// problem or as a warning.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "combat/hazard_areas.h"
#include "combat/player_effects.h"
#include "combat/respawn_monster_c.h"
#include "combat/spawn_pet_c.h"
#include "combat/spawn_player_c.h"
#include "game/game_types.h"
#include "platform/core/detached_scene.h"
#include "platform/packages/rpg/bullet_status.h"
#include "platform/physics/colliders.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using namespace outrider;

// "problem|warning <where>: <message>" per report, over a scene built as the loader builds it.
class Recorder final : public engine::RuleReport {
public:
    explicit Recorder(const std::vector<GameObject*>& roots) : roots_(roots) {}
    std::vector<std::string> lines;
    void problem(std::string_view where, std::string message) override {
        // The severity is part of the text, so a rule that changes from problem to warning fails
        // the comparison. A rule that reports with an empty `where` gives "problem : ...", which
        // explains the space before the colon in several expected lines.
        lines.push_back("problem " + std::string(where) + ": " + message);
    }
    void warning(std::string_view where, std::string message) override {
        lines.push_back("warning " + std::string(where) + ": " + message);
    }
    const std::vector<GameObject*>* sceneRoots() const override { return &roots_; }

private:
    // Held by reference, not copied: the list given to the constructor must outlive the Recorder,
    // since sceneRoots() hands out its address.
    const std::vector<GameObject*>& roots_;
};

// `build` fills an empty scene, and `expected` is compared whole: a missing report, an extra one
// or a different order fails the case. An empty list means that nothing may be reported.
struct RuleCase {
    const char* what;
    std::function<void(engine::DetachedScene&)> build;
    std::vector<std::string> expected;
};

// The rules of the spawners and hazards only (colliders and statuses have their own).
std::vector<std::string> reportsFor(const RuleCase& c) {
    // Runs again for every case, so the registration has to bear being repeated within one
    // process.
    registerGameTypes();
    // Declared before the scene because the scene is built on this world's engine; locals are
    // destroyed in reverse order, so the scene goes first.
    testworld::TestWorld w;
    engine::DetachedScene scene(w.engine());
    c.build(scene);
    // Matched against the registered type names. A type left out is skipped silently, so a case
    // that expects no reports would pass without its rules ever running: add the name here along
    // with any case for a new type.
    const std::set<std::string> ours = {"SpawnPlayerC", "SpawnPetC",       "DamageAreaC",
                                        "AvoidObject",  "RespawnMonsterC", "IgnorePlayerCollisionC",
                                        "GainEXPC"};
    Recorder r(scene.roots());
    // A std::function rather than a plain lambda, because the body calls itself through the
    // captured name. An object's own components come before its children, and the expected lists
    // rely on that order. Nothing here tests whether an object is active, so inactive ones are
    // checked too.
    std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        for (const auto& comp : o.components())
            if (ours.count(comp->type().name()))
                for (const engine::RuleDesc& rule : comp->type().rules())
                    rule.check(comp->type().self(*comp), r);
        for (std::size_t i = 0; i < o.transform().childCount(); ++i)
            visit(o.transform().child(i)->gameObject());
    };
    for (const GameObject* root : scene.roots()) visit(*root);
    return r.lines;
}

GameObject& object(engine::DetachedScene& s, const std::string& name) {
    return s.createObject(name);
}

TEST(SpawnAndHazardRules, ReportWhatBreaksEachPiece) {
    using S = engine::DetachedScene;
    const RuleCase cases[] = {
        {"sound pieces",
         [](S& s) {
             // The three templates fill the references that the pieces below need; left empty,
             // enemy, player and petPrefab are each reported as "not assigned", as later cases
             // show.
             GameObject& goblin = s.createTemplate("Goblin");
             GameObject& wolf = s.createTemplate("Wolf");
             GameObject& hero = s.createTemplate("Hero");
             GameObject& spikes = object(s, "Spikes");
             spikes.addComponent<engine::BoxCollider>().isTrigger = true;
             spikes.addComponent<DamageAreaC>();
             GameObject& lava = object(s, "Lava");
             lava.addComponent<engine::BoxCollider>().isTrigger = true;
             lava.addComponent<AvoidObject>();
             object(s, "Camp").addComponent<RespawnMonsterC>().enemy = goblin;
             // An inactive point may be switched on later.
             GameObject& point = s.createObject("Point", &object(s, "Points").transform());
             // Camp keeps its default pointName, and this tagged object is there to satisfy it. It
             // is a child of "Points", so a look at the roots alone would miss it.
             point.setTag("SpawnPoint");
             S::setActiveSelf(point, false);
             GameObject& fence = object(s, "Fence");
             // Left solid on purpose: this piece needs some collider, not a trigger as the two
             // areas above do.
             fence.addComponent<engine::BoxCollider>();
             fence.addComponent<IgnorePlayerCollisionC>();
             object(s, "Start").addComponent<SpawnPlayerC>().player = hero;
             GameObject& summon = object(s, "Summon");
             // Its shooter stays unset. The rule asks only that the component is there; who the
             // summoner is gets settled when the pet is summoned.
             summon.addComponent<engine::BulletStatus>();
             summon.addComponent<SpawnPetC>().petPrefab = wolf;
             object(s, "Shrine").addComponent<GainEXPC>();
         },
         {}},
        {"areas without triggers",
         [](S& s) {
             // No collider at all, while the lava below has one of the wrong kind; both must lead
             // to the same complaint.
             object(s, "Spikes").addComponent<DamageAreaC>();
             GameObject& lava = object(s, "Lava");
             lava.addComponent<engine::BoxCollider>();  // solid: never entered
             lava.addComponent<AvoidObject>();
         },
         {"problem : DamageAreaC on 'Spikes' has no trigger collider, so the player can never "
          "enter it; add a collider with isTrigger set",
          "problem : AvoidObject on 'Lava' has no trigger collider, so the player can never "
          "touch it; add a collider with isTrigger set"}},
        {"a respawner with nothing to spawn and nowhere",
         [](S& s) { object(s, "Camp").addComponent<RespawnMonsterC>().pointName = "Tent"; },
         {"problem enemy: not assigned",
          "warning pointName: no object in the scene is tagged 'Tent'; the respawner will bring "
          "no enemy"}},
        {"nothing to ignore",
         [](S& s) { object(s, "Fence").addComponent<IgnorePlayerCollisionC>(); },
         {"problem : IgnorePlayerCollisionC on 'Fence' has no collider; there is no collision "
          "to ignore"}},
        {"a player start without a template",
         [](S& s) { object(s, "Start").addComponent<SpawnPlayerC>(); },
         {"problem player: not assigned"}},
        {"a pet spawner without summoner, pet or levels",
         [](S& s) { object(s, "Summon").addComponent<SpawnPetC>().maxLevel = 1; },
         {"problem petPrefab: not assigned",
          "problem : SpawnPetC on 'Summon' has no BulletStatus beside it to name the summoner; "
          "no pet can be summoned",
          "problem maxLevel: is 1; it must be above 1 for the statistics to follow the "
          "summoner's level (the pet would get minStatus)"}},
        {"a pet statistic too large for its levels",
         [](S& s) {
             GameObject& wolf = s.createTemplate("Wolf");
             GameObject& summon = object(s, "Summon");
             summon.addComponent<engine::BulletStatus>();
             auto& spawner = summon.addComponent<SpawnPetC>();
             spawner.petPrefab = wolf;
             // The statistic is scaled as maxHealth x (level - 1) / (maxLevel - 1) in 32-bit
             // integers, whose limit is 2147483647. With maxLevel 100, level 72 gives 30000000 x
             // 71 = 2130000000, which fits; level 73 gives 2160000000, which wraps. The lower
             // levels still work, hence a warning and not a problem.
             spawner.maxStatus.maxHealth = 30000000;
         },
         {"warning maxStatus/maxHealth: 30000000 is too large for maxLevel 100: the pet's "
          "statistic wraps around at the higher levels"}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // EXPECT rather than ASSERT, so one failing case doesn't hide the others; each builds its
        // own world and scene, and nothing placed in one scene reaches the next.
        EXPECT_EQ(reportsFor(c), c.expected);
    }
}

}  // namespace
