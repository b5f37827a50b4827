#include "game/attach_game.h"

#include <utility>

#include "combat/death_hook.h"
#include "platform/content/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/packages/rpg/character_status.h"

namespace outrider {

void attachGame(engine::Engine& engine) {
    // Deaths reach the running level through the toolkit's death routine.
    engine::CharacterStatus::setDeathReport(engine, &reportDeath);
}

void attachGame(engine::Engine& engine,
                std::shared_ptr<const engine::content::ContentIndex> content) {
    attachGame(engine);
    engine::content::registerScenes(std::move(content), engine.scenes());
}

}  // namespace outrider
