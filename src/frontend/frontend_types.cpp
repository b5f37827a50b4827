/*
 * Adds the front end's component types to the global type registry in one place; a new front-end
 * component needs its header included and its own line here.
 */
#include "frontend/frontend_types.h"

#include "frontend/charactere.h"
#include "frontend/level_selection_screen.h"
#include "frontend/loading_bar_script.h"
#include "frontend/menu.h"
#include "frontend/play_when_owned.h"
#include "frontend/scene_buttons.h"
#include "frontend/share.h"
#include "platform/core/type_registry.h"

namespace outrider {

void registerFrontendTypes() {
    // The registry is reached through a global accessor and not through an engine, so no engine is
    // needed to call this.
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<LoadingBarScript>();
    r.add<levelmanager>();
    r.add<Charactere>();
    r.add<PlayWhenOwned>();
    r.add<share>();
    r.add<menu>();
    r.add<MainCamScene1>();
    r.add<MainCamScene2>();
    r.add<TitleCanvasC>();
    r.add<SettingManager>();
}

}  // namespace outrider
