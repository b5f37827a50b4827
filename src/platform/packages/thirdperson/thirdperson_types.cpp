/*
 * Adds the package's input, controller, camera settings and camera rig types to the global type
 * registry, the settings struct going in before the rig that holds a list of it.
 */
#include "platform/packages/thirdperson/thirdperson_types.h"

#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"
#include "platform/packages/thirdperson/third_person_camera.h"
#include "platform/packages/thirdperson/third_person_controller.h"
#include "platform/packages/thirdperson/third_person_input.h"

namespace engine {

void registerThirdPersonTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<ThirdPersonInput>();
    r.add<ThirdPersonController>();
    r.add<CameraStateSettings>();
    r.add<ThirdPersonCamera>();
}

}  // namespace engine
