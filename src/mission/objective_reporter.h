#pragma once
// What completes an objective by name when the player does its task (an objective checkpoint
// does, from the checkpoint subsystem). The objective list's content rule asks the level's
// reporters, so that an objective nothing can report is caught before play, without the
// mission subsystem depending on the checkpoint subsystem.
#include <string_view>

namespace outrider {

class ObjectiveReporter {
public:
    virtual ~ObjectiveReporter() = default;
    // The objective name this reports when its task is done; empty when it reports none.
    virtual std::string_view reportedObjective() const = 0;
};

}  // namespace outrider
