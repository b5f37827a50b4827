#pragma once
// ControlObjectives: the objective popup. While its object is shown it keeps the HUD's
// objective drop-down open, so the whole list of the level's objectives stays on screen; at
// start it gives the list's first row background the image `sp`. Its close button hides it.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/ui/dropdown.h"

namespace outrider {

class ControlObjectives : public engine::Behaviour {
public:
    engine::Ref<engine::Dropdown> ObjectiveList;
    // Option data kept for the editor; nothing reads them.
    std::vector<std::string> objectivesList;
    std::vector<std::string> objectives;
    // Sprite for the first child of the item text's parent (the first row's background).
    std::string sp;

    void start() override;
    // Opens the list again every frame, whatever closed it.
    void update() override;
    // The close button: hides this popup.
    void closeObjectivePopUp();

    static void describe(engine::TypeInfo<ControlObjectives>& t);
};

}  // namespace outrider
