/*
 * Registers the clips of a mount under the names scene data uses for them; it has no behaviour, so
 * the strings must match that data.
 */
#include "player/mount_legacy_c.h"

namespace outrider {

void MountLegacyC::describe(engine::TypeInfo<MountLegacyC>& t) {
    t.name("MountLegacyC")
        .field("idleAnimation", &MountLegacyC::idleAnimation)
        .field("movingAnimation", &MountLegacyC::movingAnimation)
        .field("getOnAnimation", &MountLegacyC::getOnAnimation)
        .field("getOffAnimation", &MountLegacyC::getOffAnimation)
        .field("ridingAnimation", &MountLegacyC::ridingAnimation);
}

}  // namespace outrider
