#pragma once
// The main menu's buttons: play (an interstitial, then the level selection), rate (the store
// page), and exit with its confirmation popup (an interstitial first; yes quits, no hides the
// popup a second later). Entering the menu puts the time scale back to 1, whatever the scene
// before left it at (a paused gameplay scene runs at 0.001).
#include "platform/core/behaviour.h"

namespace outrider {

class menu : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> exitpopup;  // the exit confirmation, hidden until exit

    void start() override;
    void play();
    void rateus();
    void exit();
    void exityes();
    void exitno();
    engine::Routine closeexit();

    static void describe(engine::TypeInfo<menu>& t);
};

inline constexpr int kMenuPlayInterstitial = 0;
inline constexpr int kMenuExitInterstitial = 1;

}  // namespace outrider
