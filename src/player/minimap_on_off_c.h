#pragma once
// MinimapOnOffC: shows or hides the minimap camera. The key "m" (tested every frame, when
// `minimapCam` is set) and a button wired to `OnOffCamera` each switch the camera object's own
// active flag: on when it is off, off when it is on.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace outrider {

class MinimapOnOffC : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> minimapCam;

    void update() override;
    void OnOffCamera();

    static void describe(engine::TypeInfo<MinimapOnOffC>& t);
};

}  // namespace outrider
