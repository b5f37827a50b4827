#pragma once
// DontDestroyOnloadC: when created, marks its object (its root, for an object below another)
// to be kept when another scene is loaded (music players, managers that span scenes).
#include "platform/core/behaviour.h"

namespace outrider {

class DontDestroyOnloadC : public engine::Behaviour {
public:
    void awake() override;

    static void describe(engine::TypeInfo<DontDestroyOnloadC>& t);
};

}  // namespace outrider
