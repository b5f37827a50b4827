/*
 * Fills the global type registry with the player subsystem's components and records, such as the
 * plain MountLegacyC. No component is created here: each add names a type and passes no object. A
 * new type of this subsystem needs its header included above and a line of its own in the list,
 * besides its describe function.
 */
#include "player/player_types.h"

#include "platform/core/type_registry.h"
#include "player/animation_mix.h"
#include "player/cameras.h"
#include "player/cursor_lock.h"
#include "player/player_controller.h"
#include "player/ride_on_off.h"
#include "player/scene_travel.h"
#include "player/texture_selector.h"
#include "player/touch_controls.h"
#include "player/travone_enter_exit_car.h"
#include "player/travone_enter_exit_player.h"

namespace outrider {

void registerPlayerTypes() {
    [[maybe_unused]] engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<MountLegacyC>();
    r.add<RideOnOff>();
    r.add<CameraFollow>();
    r.add<LookAtCamera>();
    r.add<SpeakerFocus>();
    r.add<AimController>();
    r.add<PlayerController>();
    r.add<SwitchAimModeC>();
    r.add<CursorLockHide>();
    r.add<LockMouseC>();
    r.add<PointerCapture>();
    r.add<MinimapOnOffC>();
    r.add<Unparent>();
    r.add<TeleporterC>();
    r.add<UpperBodyAnimationMixC>();
    r.add<SetAnimationSpeedC>();
    r.add<TextureSelector>();
    r.add<Movement>();
    r.add<Travone_EnterExitCar>();
    r.add<Travone_EnterExitPlayer>();
    r.add<ControlsShift>();
    r.add<ControlModeSwitch>();
}

}  // namespace outrider
