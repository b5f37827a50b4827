#include "platform/packages/rpg/character_status.h"

#include "platform/core/game_object.h"

namespace engine {

void CharacterStatus::describe(TypeInfo<CharacterStatus>& t) {
    t.name("CharacterStatus")
        .field("spawnPointName", &CharacterStatus::spawnPointName)
        .field("mainModel", &CharacterStatus::mainModel);
}

}  // namespace engine
