#pragma once
// The toolkit's UI master, on the player: the windows the player opens (inventory, status,
// skills, shop ...), each a scene object that is shown while it is active. Other code closes
// them all at once, for instance when the player dies.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {

class UiMaster : public Behaviour {
public:
    std::vector<Ref<GameObject>> windows;

    // Hides every listed window that exists. By name: "closeAllWindows".
    void closeAllWindows();
    // Shows the window at `index` when it is hidden, hides it when it is shown; an index
    // outside the list writes a warning line. By name: "toggleWindow".
    void toggleWindow(int index);
    // Whether any listed window is shown.
    bool anyWindowOpen() const;

    static void describe(TypeInfo<UiMaster>& t);
};

}  // namespace engine
