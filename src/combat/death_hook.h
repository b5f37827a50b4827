#pragma once
// How a character's death reaches the running level: the step of the toolkit's death
// routine that the game fills in (CharacterStatus::setDeathReport; game/attach_game.h
// installs it on every engine that plays the game). The first rule that fits the dying
// character's object decides:
//   - tagged "Player": its UiMaster (if any) closes all windows, then the level fails;
//   - carries CompanionAI (a pet, a friendly follower): the level fails;
//   - carries EnemyAI: the level takes the object's tag as a completed objective's name;
//   - otherwise nothing is reported.
// Outside a running level (no active object tagged "LevelManager") nothing is reported.
namespace engine {
class CharacterStatus;
}

namespace outrider {

void reportDeath(engine::CharacterStatus& dying);

}  // namespace outrider
