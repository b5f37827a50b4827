#pragma once
// The character status of the action-RPG toolkit: what the toolkit knows about one character
// (the player, a companion, an enemy). For now it carries the two things the player side uses:
// the name of the spawn point the player is to be placed at when the next scene starts (a map
// teleporter writes it, the player spawner reads it), and the character's main model, the
// object whose legacy Animation plays its clips. Statistics, damage and death join it later.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {

class CharacterStatus : public Behaviour {
public:
    // The spawn point (by object name) for the next scene; empty: the spawner's own choice.
    std::string spawnPointName;
    // The model that plays the character's legacy animation clips.
    Ref<GameObject> mainModel;

    static void describe(TypeInfo<CharacterStatus>& t);
};

}  // namespace engine
