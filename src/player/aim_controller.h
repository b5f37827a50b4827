#pragma once
// AimController: the aim button of the touch controls. Each press (`Aim`) flips `Aimed` and
// puts the VirtualButton on the same object into the state the old value says: pressed when
// it was true, released when it was false. So with `Aimed` false at first, the first press
// releases the virtual button, the second presses it and holds it, and so on. The virtual
// button's name is its own setting. Without a VirtualButton beside it the press still flips
// `Aimed` and writes a warning.
//
// SwitchAimModeC: a component without settings or behaviour, kept for the scenes that carry it.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace outrider {

class AimController : public engine::Behaviour {
public:
    bool Aimed = false;  // the toggle state; may be set in the scene

    void Aim();

    static void describe(engine::TypeInfo<AimController>& t);
};

class SwitchAimModeC : public engine::Behaviour {
public:
    static void describe(engine::TypeInfo<SwitchAimModeC>& t);
};

}  // namespace outrider
