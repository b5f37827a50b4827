#pragma once
// Fall damage: the settings a player controller holds (`FallDamage`), the rule that turns one
// fall into damage (`fallDamageFor`), and the part of the toolkit's player controller that
// watches the player's falls and applies the rule (`FallDamageTracker`).
//
// The rule: a fall hurts when its air time is above `minSurviveFall` and it ends more than
// `surviveHeight` below the height it began at; it then deals
// (air time - minSurviveFall / 2) x damageForSeconds, in single precision with the fraction
// dropped. With the defaults a fall of 1 s that ends 2 m lower deals 23.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {

class CharacterController;

struct FallDamage {
    bool enable = false;           // the tracker applies falls only when true
    float minSurviveFall = 0.45f;  // seconds in the air that never hurt
    int damageForSeconds = 30;     // damage per second of counted air time
    float surviveHeight = 0.3f;    // metres of drop that never hurt
    Ref<GameObject> hitEffect;     // spawned at the player when a fall hurts (a template)

    static void describe(TypeInfo<FallDamage>& t);
};

// The damage of one fall of `airTime` seconds that ended `drop` metres below where it began
// (negative: above); 0 when it does not hurt. `enable` is the tracker's switch and is not
// read here. Never negative; a result past the int range is the largest int.
int fallDamageFor(const FallDamage& settings, float airTime, float drop);

// On the player, beside its CharacterController and CharacterStatus. Every frame, after the
// character has moved (lateUpdate), while `fallDamage.enable` is set and the controller is
// live: standing on the ground keeps the current height as the fall's starting height; in
// the air each frame's time adds to the air time. On landing the rule is applied: the
// status's fall damage operation with the damage, then the hit effect at the player's
// position and rotation; the air time goes back to 0 whether or not it hurt. While the
// setting is off or the controller is not live (a rider or a car has taken the character
// over) nothing is counted, so getting off a mount is not a fall; watching that begins in
// the air (a player placed above the ground) counts the fall from there.
class FallDamageTracker : public Behaviour {
public:
    FallDamage fallDamage;

    // Runtime state, for tests and tools.
    float airTime() const { return airTime_; }
    float startHeight() const { return startHeight_; }

    void lateUpdate() override;

    static void describe(TypeInfo<FallDamageTracker>& t);

private:
    void land(float height);

    Ref<CharacterController> controller_;
    float airTime_ = 0.f;
    float startHeight_ = 0.f;
    bool inAir_ = false;
    bool tracking_ = false;  // watched last frame; otherwise a fall starts over
};

}  // namespace engine
