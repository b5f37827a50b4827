#pragma once
// The character side of the role-playing data: the character database that the character
// selection reads (one PlayerData per selectable character), and the small statistic records
// held inside other components and records: hidden statistics, status resistances, and the
// attack sequences whose steps open and close a melee hit window.
//
// Plain data filled in the scene; the toolkit's components read and write them field by field.
#include <string>
#include <vector>

#include "checkpoints/dialogue_text.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/type_info.h"
#include "platform/render/texture.h"
#include "platform/ui/widget_event.h"

namespace outrider {

// One selectable character.
struct PlayerData {
    std::string playerName;
    engine::Ref<engine::GameObject> playerPrefab;          // template spawned as the player
    engine::Ref<engine::GameObject> characterSelectModel;  // template shown while choosing
    TextDialogue description;                              // four lines shown beside the model
    engine::Texture guiDescription;

    static void describe(engine::TypeInfo<PlayerData>& t);
};

// The character database: three empty entries until the scene fills them.
class CharacterDataC : public engine::Behaviour {
public:
    std::vector<PlayerData> player = std::vector<PlayerData>(3);

    static void describe(engine::TypeInfo<CharacterDataC>& t);
};

// Abilities that no window shows: what equipment and skills add beyond the six statistics.
struct HiddenStat {
    bool doubleJump = false;
    int drainTouch = 0;
    int autoGuard = 0;
    int mpReduce = 0;

    static void describe(engine::TypeInfo<HiddenStat>& t);
};

// Resistances against the four status ailments.
struct Resist {
    int poisonResist = 0;
    int silenceResist = 0;
    int webResist = 0;
    int stunResist = 0;

    static void describe(engine::TypeInfo<Resist>& t);
};

// One step of an attack sequence: the animator state it plays and, in seconds from its
// start, when the attack trigger opens and closes and when the step is over. The two events
// are scene wiring (calls by name), run by whoever plays the sequence.
struct AttackHandle {
    std::string AnimationPlay;  // animator state name
    float enableAttackTriggerTime = 0;
    float disableAttackTriggerTime = 0;
    float timeToFinish = 0;
    float crossFade = 0.1f;
    float animatorSpeed = 0;
    std::vector<engine::PersistentCall> onEnableAttackTrigger;
    std::vector<engine::PersistentCall> onDisableAttackTrigger;

    static void describe(engine::TypeInfo<AttackHandle>& t);
};

// A combo: its steps in play order.
struct AttackSequence {
    std::vector<AttackHandle> sequence;

    static void describe(engine::TypeInfo<AttackSequence>& t);
};

}  // namespace outrider
