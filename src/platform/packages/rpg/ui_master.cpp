/*
 * Shows and hides a list of window objects through their active flags. No open or closed state is
 * kept here: toggling and querying read the objects themselves, so changes made elsewhere are
 * picked up. Empty entries are skipped at run time and reported by the content rule.
 */
#include "platform/packages/rpg/ui_master.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine {

namespace {

// Content rules: every entry names a window, and none of them is the player itself (or what
// carries it), which closing the windows would hide.
void checkUiMaster(const UiMaster& self, RuleReport& report) {
    for (std::size_t i = 0; i < self.windows.size(); ++i) {
        const std::string where = "windows/" + std::to_string(i);
        const GameObject* window = self.windows[i].get();
        if (!window) {
            report.warning(where, "an empty entry");
        } else if (self.transform().isChildOf(window->transform())) {
            report.problem(where, "'" + window->name() +
                                      "' carries this UiMaster: closing the windows would hide it");
        }
    }
}

}  // namespace

void UiMaster::describe(TypeInfo<UiMaster>& t) {
    t.name("UiMaster")
        .field("windows", &UiMaster::windows)
        .method("closeAllWindows", &UiMaster::closeAllWindows)
        .method("toggleWindow", &UiMaster::toggleWindow)
        .rule(checkUiMaster);
}

void UiMaster::closeAllWindows() {
    for (const Ref<GameObject>& w : windows)
        if (GameObject* window = w.get()) window->setActive(false);
}

void UiMaster::toggleWindow(int index) {
    // With three windows, 0 to 2 pass, while -1 and 3 are logged and change nothing; an empty list
    // rejects every index.
    if (index < 0 || static_cast<std::size_t>(index) >= windows.size()) {
        engine().log().warning("UiMaster on '" + name() + "' has no window " +
                               std::to_string(index));
        return;
    }
    // Flips the window's own flag, so under an inactive parent it changes without the window
    // appearing.
    if (GameObject* window = windows[static_cast<std::size_t>(index)].get())
        window->setActive(!window->activeSelf());
}

bool UiMaster::anyWindowOpen() const {
    // Parents count here: a window switched on under an inactive parent is not open.
    for (const Ref<GameObject>& w : windows)
        if (const GameObject* window = w.get(); window && window->activeInHierarchy()) return true;
    return false;
}

}  // namespace engine
