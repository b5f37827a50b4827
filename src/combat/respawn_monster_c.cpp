/*
 * Spawns one enemy at a randomly chosen tagged point after a delay, then removes the spawner.
 * start() only launches the respawn() routine, which picks the point before the wait and reads its
 * pose after it. Separately, describe() registers a content rule that searches the scene's object
 * trees for the tag and warns when none carries it.
 */
#include "combat/respawn_monster_c.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "game_common/content_rules.h"
#include "platform/core/engine.h"

namespace outrider {

namespace {

// Whether `object` or anything below it, active or not, carries `tag`.
bool carriesTag(const engine::GameObject& object, const std::string& tag) {
    if (object.compareTag(tag)) return true;
    const engine::Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (carriesTag(t.child(i)->gameObject(), tag)) return true;
    return false;
}

// Content rule: the respawner needs an enemy to copy, and a scene without a single object
// tagged `pointName` never gets that enemy.
void checkRespawnMonster(const RespawnMonsterC& self, engine::RuleReport& report) {
    rules::assigned(self.enemy, "enemy", report);
    const std::vector<engine::GameObject*>* roots = report.sceneRoots();
    if (!roots) return;  // a template: the scene it ends up in is not known here
    // One match anywhere is enough; an inactive point counts too, since it may be activated before
    // the respawner starts.
    for (const engine::GameObject* root : *roots)
        if (carriesTag(*root, self.pointName)) return;
    report.warning("pointName", "no object in the scene is tagged '" + self.pointName +
                                    "'; the respawner will bring no enemy");
}

}  // namespace

void RespawnMonsterC::describe(engine::TypeInfo<RespawnMonsterC>& t) {
    t.name("RespawnMonsterC")
        .field("enemy", &RespawnMonsterC::enemy)
        .field("pointName", &RespawnMonsterC::pointName)
        .field("delay", &RespawnMonsterC::delay)
        .field("randomPoint", &RespawnMonsterC::randomPoint)
        .rule(checkRespawnMonster);
}

void RespawnMonsterC::start() {
    startRoutine(respawn());
}

engine::Routine RespawnMonsterC::respawn() {
    engine::Engine& e = engine();
    const std::vector<engine::GameObject*> points = e.findAllWithTag(pointName);
    if (points.empty()) {
        // Matches the life time of the spawning path: with `delay` 3, both end 4 s after the
        // start.
        e.destroy(gameObject(), delay + 1.f);
        co_return;
    }
    // The empty case has returned above, so there is an index to draw; it must stay below the
    // size, so 3 points give 0, 1 or 2.
    const int index = e.random().range(0, static_cast<int>(points.size()));
    // Held as a Ref across the wait, so that a point removed meanwhile is caught by the null test
    // below; the raw pointers in `points` must not be used after the wait.
    const engine::Ref<engine::Transform> point =
        points[static_cast<std::size_t>(index)]->transform();

    co_await engine::wait(delay);

    if (!point) {
        e.log().warning("RespawnMonsterC on '" + name() +
                        "': its spawn point was removed during the wait; no enemy is spawned");
    } else if (!enemy) {
        e.log().warning("RespawnMonsterC on '" + name() + "' has no enemy to spawn");
    } else {
        const glm::vec3 at = point->position();
        // Separate draws for x and z: a point at (10, 0, 5) with draws 4 and 7 puts the enemy at
        // (14, 0, 12), its height unchanged.
        const float dx = e.random().range(0.f, randomPoint);
        const float dz = e.random().range(0.f, randomPoint);
        engine::GameObject& copy =
            e.instantiate(*enemy, {at.x + dx, at.y, at.z + dz}, point->rotation());
        copy.setName(enemy->name());
    }
    // Reached whether or not an enemy was spawned.
    e.destroy(gameObject(), 1.f);
}

}  // namespace outrider
