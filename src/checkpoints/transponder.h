#pragma once
// Transponder: a teleporting volume. The player walking in is moved to `TargetLocation`
// under a screen fade (the HUD's fader covers the screen over 1 s; the jump comes at 0.5 s;
// at 1 s the fader clears over 1 s), and the two environments `OldEnv`/`NewEnv` swap when
// exactly one of them is shown. Teleporters of one route are chained as the children of one
// container, the active one first: using it hands over to the next (see checkpoint_chain.h),
// and the last one stays for further use.
#include "platform/core/behaviour.h"
#include "platform/core/routine.h"

namespace outrider {

class LevelManager;

class Transponder : public engine::Behaviour {
public:
    // Where the player lands: position and rotation.
    engine::Ref<engine::Transform> TargetLocation;
    // Runtime state: the LevelManager on the "GameManager"-tagged object, if it carries one.
    // Kept for level content; the fades reach the HUD on that object directly.
    engine::Ref<LevelManager> LM;
    engine::Ref<engine::GameObject> OldEnv;  // shown before the jump
    engine::Ref<engine::GameObject> NewEnv;  // shown after the jump

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    // The jump of `other` (the player's collider), as a timed sequence.
    engine::Routine Transpond(engine::Ref<engine::Collider> other);
    // Activates the chain's next teleporter and removes this one; the last one stays.
    void ActivateNext();

    static void describe(engine::TypeInfo<Transponder>& t);

private:
    // Runtime state: a jump is under way; the player entering again meanwhile changes nothing.
    bool jumping_ = false;
};

}  // namespace outrider
