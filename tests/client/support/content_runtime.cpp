/*
 * Registers the game's types, makes the runtime, scans the content and attaches the game to the
 * engine, in that order.
 */
#include "content_runtime.h"

#include "game/attach_game.h"
#include "game/game_types.h"
#include "platform/content/scene_loader.h"
#include "platform/core/engine.h"

namespace clienttest {

ContentRuntime contentRuntime() {
    outrider::registerGameTypes();
    engine::RuntimeOptions options;
    options.store = engine::RuntimeOptions::StoreKind::Memory;
    ContentRuntime made{engine::makeRuntime(options),
                        std::make_shared<engine::content::ContentIndex>(
                            engine::content::ContentIndex::scan(OUTRIDER_REPOSITORY_CONTENT))};
    outrider::attachGame(*made.rt.engine, made.index);
    // Ties a scene change to the frames a test runs, not to the speed of a background load.
    made.rt.engine->scenes().setFinishLoadsEachFrame(true);
    return made;
}

}  // namespace clienttest
