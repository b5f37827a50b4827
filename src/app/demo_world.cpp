/*
 * Builds two scenes in code and lets behaviours drive them. The menu's routine asks for the main
 * scene after a second; there the rider visits the route's children in order and messages the
 * object tagged LevelManager at each one, and the level counts those messages. Rider and level
 * hold no pointer to each other: the tag, the method name and the child index are all that links
 * them.
 */
#include "demo_world.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace outrider {
namespace {

using engine::Behaviour;
using engine::Engine;
using engine::GameObject;
using engine::Ref;
using engine::Routine;

// "Menu": waits a moment, as a player would, then presses play.
class DemoMenu : public Behaviour {
public:
    void start() override {
        engine().log().info("Menu: ready");
        startRoutine(pressPlay());
    }

private:
    Routine pressPlay() {
        co_await engine::wait(1.0);
        engine().log().info("Menu: play");
        engine().scenes().loadScene("MainScene");
    }
};

// The level: counts the checkpoints reported to it and pays out at the last one.
class DemoLevel : public Behaviour {
public:
    int checkpoints = 4;
    int reached = 0;

    static void describe(engine::TypeInfo<DemoLevel>& t) {
        t.name("DemoLevel")
            .field("checkpoints", &DemoLevel::checkpoints)
            .method("CheckpointReached", &DemoLevel::CheckpointReached)
            .method("Tick", &DemoLevel::Tick);
    }

    // The name must match the one given to `method` in `describe`. The first call comes after 5 s,
    // then one every 5 s until the last checkpoint cancels them.
    void start() override { invokeRepeating("Tick", 5.f, 5.f); }

    void CheckpointReached(int index) {
        ++reached;
        engine().log().info(fmt::format("Level: checkpoint {} of {}", index + 1, checkpoints));
        // With 4 checkpoints, the first three messages stop here; the fourth ends the ticks and
        // adds 500, so a stored score of 200 becomes 700.
        if (reached < checkpoints) return;
        cancelInvoke("Tick");
        if (auto* store = engine().findService<engine::Store>()) {
            store->setInt("Score", store->getInt("Score") + 500);
            engine().log().info(fmt::format("Level: complete, score {}", store->getInt("Score")));
        }
    }

    void Tick() {
        engine().log().info(
            fmt::format("Level: {:.0f} s played", engine().time().time() - startedAt_));
    }

    void awake() override { startedAt_ = engine().time().time(); }

private:
    double startedAt_ = 0;
};

// Rides from waypoint to waypoint (the children of `route`) and reports each one reached.
class DemoRider : public Behaviour {
public:
    Ref<engine::Transform> route;
    float speed = 10.f;

    static void describe(engine::TypeInfo<DemoRider>& t) {
        t.name("DemoRider").field("route", &DemoRider::route).field("speed", &DemoRider::speed);
    }

    void update() override {
        engine::Transform* r = route.get();
        // An unset route or a finished one leaves the rider standing where it is.
        if (!r || next_ >= r->childCount()) return;
        const glm::vec3 target = r->child(next_)->position();
        const glm::vec3 to = target - transform().position();
        const float step = speed * engine().time().deltaTime();
        // Arriving within one step snaps to the target, so the rider cannot overshoot, and a zero
        // distance never reaches `normalize`. At speed 10, a 20-unit leg takes about 2 s.
        if (glm::length(to) <= step) {
            transform().setPosition(target);
            if (GameObject* level = engine().findWithTag("LevelManager"))
                engine().sendMessage(*level, "CheckpointReached",
                                     engine::Value(static_cast<int>(next_)));
            ++next_;
            return;
        }
        transform().lookAt(target);
        transform().translate(glm::normalize(to) * step, true);
    }

private:
    std::size_t next_ = 0;
};

void buildMenu(Engine& e) {
    e.createObject("MenuDirector").addComponent<DemoMenu>();
}

void buildMainScene(Engine& e) {
    GameObject& level = e.createObject("Level 1");
    level.setTag("LevelManager");
    level.addComponent<DemoLevel>();
    GameObject& route = e.createObject("Route");
    // The number of points must equal the level's `checkpoints`, or the payout no longer falls on
    // the last one. Child order is riding order.
    const glm::vec3 points[] = {{20, 0, 0}, {20, 0, 20}, {0, 0, 20}, {0, 0, 0}};
    for (std::size_t i = 0; i < std::size(points); ++i)
        e.createObject(fmt::format("Checkpoint {}", i + 1), &route.transform())
            .transform()
            .setPosition(points[i]);
    GameObject& rider = e.createObject("Player");
    rider.setTag("Player");
    rider.addComponent<DemoRider>().route = route.transform();
}

}  // namespace

void registerDemoScenes(Engine& engine) {
    engine.scenes().registerScene("Menu", buildMenu);
    engine.scenes().registerScene("MainScene", buildMainScene);
}

}  // namespace outrider
