#pragma once
// The objective catalogue of one level: the fixed list of objectives the level designer
// entered in the scene, in order of play. For each objective it holds the name that
// checkpoints report when it is done, the description the HUD's drop-down shows and the time
// allowed for it.
//
// It does no work of its own; the level's `LevelManager` reads it by index. The lookups are
// tolerant on purpose: the level manager asks for every objective's time (timed or not) and
// may ask past the end of the list (an empty level, a report after the last objective), so
// an index past the end or a value that does not count gives "" or 0 and the debug line
// "No Objective Found" rather than an error.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace outrider {

class ObjectiveManager : public engine::Behaviour {
public:
    // One objective, stored inline in the level's list.
    struct Objectives {
        // What a checkpoint reports on completion; compared exactly, case and all.
        std::string ObjectiveName;
        // One line of the HUD's objective drop-down.
        std::string ObjectiveDescription;
        // Seconds allowed when the level runs against the clock; 0 or less means none.
        float ObjectiveTime = 0.f;
        // Kept for the scene's data layout; not saved with the scene and not used.
        bool ObjectiveStatus = false;

        static void describe(engine::TypeInfo<Objectives>& t);
    };

    // The level's objectives, in order of play. Scene content: only the scene fills it.
    std::vector<Objectives> objectives;

    static void describe(engine::TypeInfo<ObjectiveManager>& t);

    // Number of records in `objectives`.
    int getObjectivesCount();
    // The record's name or description; "" and the debug line past the end of the list.
    std::string getObjectiveName(int ObjectiveValue);
    std::string getObjectiveDescription(int ObjectiveValue);
    // The record's time when it is above 0; otherwise (past the end, 0, negative, not a
    // number) 0 and the debug line.
    float getObjectiveTime(int ObjectiveValue);
    // Overwrites record `ObjectiveValue`'s name, description and time. An index outside the
    // list throws std::out_of_range and changes nothing.
    void setObjective(int ObjectiveValue, const std::string& Name, const std::string& Descrition,
                      float time);
};

}  // namespace outrider
