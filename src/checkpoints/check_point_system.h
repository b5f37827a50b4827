#pragma once
// CheckPointSystem: one checkpoint of a level's route: a scene object with a trigger collider
// and this component, one link of its chain (checkpoint_chain.h).
//
// When the right player object (`trigger`: on foot or in the vehicle) touches the active
// checkpoint at the right moment (`triggerType`: entering, staying or leaving), the checkpoint
// acts at once (`AutoAction`) or arms the HUD's shared action button and acts on the press.
// The action is one of seven kinds (`checkPointType`); five of them run a timed sequence
// (check_point_sequences.cpp). Only `ObjectiveTask` reports an objective, by name, to the
// running level's LevelManager (`TaskOK`); every kind moves the chain on when it is done.
// The messages for the wrong player object, the controls it takes and gives back, and the
// less common cases are in the folder's README ("Checkpoints").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mission/objective_reporter.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/type_info.h"

namespace engine {
class Animator;
class Button;
class Collider;
class MinimapMarker;
class ScreenFader;
}  // namespace engine

namespace outrider {

class LevelManager;
class HUD_PopupManager;

// Who may set a checkpoint off.
enum class Trigger : std::int32_t { Player = 0, Vehicle = 1 };
// At which contact the check is made.
enum class TriggerType : std::int32_t { Enter = 0, Stay = 1, Exit = 2 };
// The kind of action.
enum class CheckPoint : std::int32_t {
    Simple = 0,
    ObjectiveTask = 1,
    Cutscene = 2,
    Dialogue = 3,
    SetActive = 4,
    animation = 5,
    fader = 6
};
// The variant of an ObjectiveTask checkpoint.
enum class ObjectiveTaskType : std::int32_t {
    None = 0,
    PickORPlace = 1,
    OnlyAnimation = 2,
    CallAFunction = 3
};

}  // namespace outrider

namespace engine {
template <>
struct EnumNames<outrider::Trigger> {
    static constexpr std::string_view names[] = {"Player", "Vehicle"};
};
template <>
struct EnumNames<outrider::TriggerType> {
    static constexpr std::string_view names[] = {"Enter", "Stay", "Exit"};
};
template <>
struct EnumNames<outrider::CheckPoint> {
    static constexpr std::string_view names[] = {
        "Simple", "ObjectiveTask", "Cutscene", "Dialogue", "SetActive", "animation", "fader"};
};
template <>
struct EnumNames<outrider::ObjectiveTaskType> {
    static constexpr std::string_view names[] = {"None", "PickORPlace", "OnlyAnimation",
                                                 "CallAFunction"};
};
}  // namespace engine

namespace outrider {

// One entry of a SetActive checkpoint: the object to switch and the active state to give it.
struct SetActiveObjects {
    engine::Ref<engine::GameObject> gameObject;
    bool state = false;

    static void describe(engine::TypeInfo<SetActiveObjects>& t);
};

class CheckPointSystem : public engine::Behaviour, public ObjectiveReporter {
public:
    // Scene fields, in the scene's declaration order.
    Trigger trigger = Trigger::Player;
    TriggerType triggerType = TriggerType::Enter;
    CheckPoint checkPointType = CheckPoint::Simple;
    // Act as soon as the check passes, without the action button.
    bool AutoAction = false;
    // Runtime state: the HUD's shared action button, found at start.
    engine::Ref<engine::Button> ActionTriggerButton;
    // Runtime state: the running level's manager (the active object tagged "LevelManager").
    engine::Ref<LevelManager> LM;
    // The objective an ObjectiveTask checkpoint completes.
    std::string ObjectiveName;
    ObjectiveTaskType objectiveTaskType = ObjectiveTaskType::None;
    // Move / turn the triggering object to the checkpoint's position / rotation.
    bool PostionToCheckpoint = false;
    bool RotationToCheckpoint = false;
    // PickORPlace: deactivated after the action (its rotation orients the effect).
    engine::Ref<engine::GameObject> BeforeActionObject;
    // PickORPlace: activated after the action (its position places the effect).
    engine::Ref<engine::GameObject> AfterActionObject;
    // PickORPlace: seconds from the animation's start to the object swap.
    float ActionDelay = 0.f;
    // PickORPlace: template of the effect spawned once after the action.
    engine::Ref<engine::GameObject> ActionParticle;
    // Animator state played on the player's base layer (PickORPlace, OnlyAnimation).
    std::string ActionAnimationName;
    // Runtime state: the first animator in the player's hierarchy, found at start.
    engine::Ref<engine::Animator> PlayerAnimator;
    // ObjectiveTask: seconds from the action's start to the report.
    float ObjectiveCompletionDelay = 0.f;
    // Held for the scene; nothing reads it.
    engine::Ref<engine::MinimapMarker> MapMarker;
    // Cutscene: seconds the cutscene runs before the chain moves on.
    int waittime = 0;
    // Cutscene: move the chain on when the cutscene starts rather than when it ends.
    bool activateearly = false;
    // Dialogue: shown for `time` seconds, then removed.
    engine::Ref<engine::GameObject> dialogueinput;
    // Dialogue: keep the level countdown stopped after the dialogue.
    bool usetimer = false;
    float time = 0.f;
    // SetActive: the objects to switch, applied in order.
    std::vector<SetActiveObjects> Objects;
    // Runtime state: the collider that last passed the trigger check (moved and turned).
    engine::Ref<engine::Collider> otherTrigger;
    // CallAFunction: the message sent to the level object.
    std::string funcionname;
    // Held for the scene; nothing reads it.
    std::vector<engine::Ref<engine::GameObject>> objects;
    // animation: state cross-faded on the player's second layer, and the waits around it.
    std::string animationname;
    int timebeforeanim = 0;
    int timeafteranim = 0;
    // fader: move the chain on as the screen starts to darken rather than once it is dark.
    bool ACTIVATEBEFORE = false;

    static void describe(engine::TypeInfo<CheckPointSystem>& t);

    // Finds the running level, the player's animator and the action button, and tags the
    // checkpoint "CP" (the direction arrow points at it).
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // Acts at once with AutoAction; otherwise shows the action button, hides the on-foot
    // controls (the pause button stays) and makes the button's press run PerformAction (one
    // handler, however often it is armed).
    void Triggered();
    // Hides the button, places and turns the triggering object as asked, removes the marker
    // (the first child, at the end of the frame) and starts the action of the kind.
    void PerformAction();
    // Hands the chain to the successor and removes this checkpoint (end of frame); the last
    // checkpoint of a chain stays and moves nobody.
    void ActivateNextCheckPoint();
    // Reports ObjectiveName to the running level, moves the chain on, shows the controls.
    void TaskOK();
    // The SetActive action: every entry in order, then the chain, then the controls.
    void OnSetActiveObjects();
    // Writes "Destination Changed" to the debug log.
    void ChangeBoyDestination();
    // An objective checkpoint reports its ObjectiveName; every other kind reports nothing.
    std::string_view reportedObjective() const override;

    // Timed sequences (check_point_sequences.cpp); each runs its first step at once.
    engine::Routine startdialogue();
    engine::Routine playcutscene();
    engine::Routine onanimplay();

private:
    engine::Routine ObjectiveCompletion();
    engine::Routine fadergo();
    // The trigger check: records `other` as otherTrigger when it is the right object; the
    // wrong player object gets the HUD message.
    bool CheckTriggerType(engine::Collider& other);
    // Asks the HUD's screen fader for a fade-out over 1 s.
    void faderOut();

    // The HUD, through the running level (null without one), and its screen fader.
    HUD_PopupManager* hud() const;
    engine::ScreenFader* screenFader() const;
    // The triggering object's transform (null when it has gone).
    engine::Transform* triggering() const;
    // Fills LM, PlayerAnimator and ActionTriggerButton; says whether a level is running.
    bool lookUp();
    // A contact that passes the check with a running level (looked for again if missing).
    bool contactPasses(engine::Collider& other);
    // The action button is shown (object active, component enabled) and armed by this one.
    bool armed() const;
    // Walked out of while armed: the button goes and the controls come back.
    void disarm();
    // The action that the button started is over: the controls that arming took come back.
    // (The kinds that always show the controls at their end do so themselves.)
    void giveControlsBack();
    // Places (and turns, with the "rotated" line when `logRotation`) the triggering object.
    void placeTriggering(bool logRotation);
    bool hasSuccessor() const;
    // activateearly with a successor: the successor takes over and this checkpoint leaves the
    // container, to be removed with its camera after `waittime`.
    void leaveChainEarly();
    // PickORPlace: the effect copy at the placed object, turned like the picked one.
    void spawnActionEffect();

    // Runtime state: the collider whose visit has set off this Stay checkpoint.
    engine::Ref<engine::Collider> stayVisitor_;
    // Runtime state: a player was found (for the start-up line and the look-up on contact).
    bool playerFound_ = false;
    // Runtime state: out of its chain (activateearly) and deaf to contacts; it never hands
    // the chain over again.
    bool leftChain_ = false;
    // Runtime state: arming took the on-foot controls, and the end of the action owes them back.
    bool controlsTaken_ = false;
};

// The content rules of checkpoints (check_point_rules.cpp), registered with the type.
namespace rules {
void checkCheckPointSystem(const CheckPointSystem& self, engine::RuleReport& report);
}

// A rotation as log lines show it: "(x, y, z, w)".
std::string rotationText(const glm::quat& q);

}  // namespace outrider
