#include "mission/objective_manager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "game_common/content_rules.h"
#include "mission/level_manager.h"
#include "mission/objective_reporter.h"
#include "platform/core/engine.h"
#include "platform/ui/widget_event.h"

namespace outrider {

namespace {
constexpr const char* kNotFound = "No Objective Found";

// Content rule: a level is won by reporting its objectives one by one, so it needs at least
// one, each with a name a checkpoint can report; in a level against the clock every
// objective needs a time, or its countdown runs out the moment it begins.
bool tagged(const engine::GameObject& o, const std::string& tag) {
    if (o.tag() == tag) return true;
    const engine::Transform& t = o.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (tagged(t.child(i)->gameObject(), tag)) return true;
    return false;
}

// Whether a scene call anywhere in the scene (a button, an event step, a sequence's end)
// reports `name` straight to the level's LevelManager.
bool calledIn(const std::vector<engine::GameObject*>& roots, const std::string& name,
              const engine::GameObject& levelObject) {
    bool found = false;
    for (const engine::GameObject* root : roots)
        rules::forEachSceneCall(*root, [&](const engine::PersistentCall& call) {
            found =
                found || (call.target.get() == &levelObject && call.component == "LevelManager" &&
                          call.method == "TaskCompleted" && call.stringArgument == name);
        });
    return found;
}

// Whether anything in the level can report `name`: an ObjectiveTask checkpoint in the level
// object's hierarchy, the car (entering and leaving report "SitInCar" and "GetOutofCar"), an
// enemy, whose death reports its own tag (anywhere in the scene: enemies may stand outside
// the level object), or a scene call to the level's TaskCompleted.
bool reported(const std::string& name, const engine::GameObject& levelObject,
              const engine::RuleReport& report) {
    if (name == "SitInCar" || name == "GetOutofCar") return true;
    for (const ObjectiveReporter* r : levelObject.getComponentsInChildren<ObjectiveReporter>(true))
        if (r->reportedObjective() == name) return true;
    if (!report.sceneRoots()) return false;
    for (const engine::GameObject* root : *report.sceneRoots())
        if (tagged(*root, name)) return true;
    return calledIn(*report.sceneRoots(), name, levelObject);
}

void checkObjectives(const ObjectiveManager& self, engine::RuleReport& report) {
    if (self.objectives.empty()) {
        report.problem("objectives", "no objectives; a level without one can never be won");
        return;
    }
    const LevelManager* level = self.gameObject().getComponent<LevelManager>();
    const bool timed = level && level->isTimeTrial;
    for (std::size_t i = 0; i < self.objectives.size(); ++i) {
        const ObjectiveManager::Objectives& o = self.objectives[i];
        const std::string where = rules::elementPath("objectives", i);
        if (o.ObjectiveName.empty())
            report.problem(where + "/ObjectiveName",
                           "empty; checkpoints complete an objective by its name");
        else if (!reported(o.ObjectiveName, self.gameObject(), report))
            report.problem(where + "/ObjectiveName",
                           "nothing reports '" + o.ObjectiveName +
                               "' (no ObjectiveTask checkpoint of the level names it, no "
                               "scene call reports it, no enemy is tagged so, and it is not a "
                               "car objective), so the level can never be won");
        if (timed && !(o.ObjectiveTime > 0.f))
            report.problem(where + "/ObjectiveTime",
                           fmt::format("{} s in a level against the clock (isTimeTrial); its "
                                       "countdown would fail at once",
                                       o.ObjectiveTime));
    }
}

}  // namespace

void ObjectiveManager::Objectives::describe(engine::TypeInfo<Objectives>& t) {
    // ObjectiveStatus is deliberately not a scene field.
    t.name("Objectives")
        .field("ObjectiveName", &Objectives::ObjectiveName)
        .field("ObjectiveDescription", &Objectives::ObjectiveDescription)
        .field("ObjectiveTime", &Objectives::ObjectiveTime);
}

void ObjectiveManager::describe(engine::TypeInfo<ObjectiveManager>& t) {
    t.name("ObjectiveManager")
        .field("objectives", &ObjectiveManager::objectives)
        .method("getObjectivesCount", &ObjectiveManager::getObjectivesCount)
        .method("getObjectiveName", &ObjectiveManager::getObjectiveName)
        .method("getObjectiveDescription", &ObjectiveManager::getObjectiveDescription)
        .method("getObjectiveTime", &ObjectiveManager::getObjectiveTime)
        .rule(checkObjectives);
}

int ObjectiveManager::getObjectivesCount() {
    return static_cast<int>(objectives.size());
}

std::string ObjectiveManager::getObjectiveName(int ObjectiveValue) {
    if (ObjectiveValue >= 0 && ObjectiveValue < getObjectivesCount())
        return objectives[static_cast<std::size_t>(ObjectiveValue)].ObjectiveName;
    engine().log().info(kNotFound);
    return "";
}

std::string ObjectiveManager::getObjectiveDescription(int ObjectiveValue) {
    if (ObjectiveValue >= 0 && ObjectiveValue < getObjectivesCount())
        return objectives[static_cast<std::size_t>(ObjectiveValue)].ObjectiveDescription;
    engine().log().info(kNotFound);
    return "";
}

float ObjectiveManager::getObjectiveTime(int ObjectiveValue) {
    if (ObjectiveValue >= 0 && ObjectiveValue < getObjectivesCount()) {
        const float time = objectives[static_cast<std::size_t>(ObjectiveValue)].ObjectiveTime;
        if (time > 0.f) return time;  // false for NaN too
    }
    engine().log().info(kNotFound);
    return 0.f;
}

void ObjectiveManager::setObjective(int ObjectiveValue, const std::string& Name,
                                    const std::string& Descrition, float time) {
    if (ObjectiveValue < 0 || ObjectiveValue >= getObjectivesCount())
        throw std::out_of_range(fmt::format("setObjective: index {} is outside the {} objectives",
                                            ObjectiveValue, objectives.size()));
    Objectives& record = objectives[static_cast<std::size_t>(ObjectiveValue)];
    record.ObjectiveName = Name;
    record.ObjectiveDescription = Descrition;
    record.ObjectiveTime = time;
}

}  // namespace outrider
