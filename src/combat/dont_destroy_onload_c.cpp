/*
 * Asks the engine, as soon as the component awakes, to carry its object through scene loads.
 */
#include "combat/dont_destroy_onload_c.h"

#include "platform/core/engine.h"

namespace outrider {

void DontDestroyOnloadC::describe(engine::TypeInfo<DontDestroyOnloadC>& t) {
    t.name("DontDestroyOnloadC");
}

void DontDestroyOnloadC::awake() {
    engine().keepAcrossLoads(gameObject());
}

}  // namespace outrider
