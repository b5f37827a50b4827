#pragma once
// PlayerActivateEvent: lets the player set off a scripted event by looking at it. Every frame
// it casts a short ray straight ahead of its object; while the ray meets an object tagged
// "TriggerEvent" the key prompt "[e] Check" is drawn at the bottom centre of the screen, and
// the trigger key asks that object's EventActivator to set its event off.
//
// The ray sees through the colliders of `player`'s hierarchy (the player's body, what the
// player carries, the mount it sits on): they never hide what is in front of the player,
// wherever on the player this component sits. (A ray starting inside a collider never meets
// that one anyway; this also covers a ray that starts outside the body and would cross it, or
// a collider the player holds in front of it.) While `GlobalConditions::freezeAll` is set the
// component does nothing and draws no prompt.
//
// The prompt is drawn over a dark backing, in `textStyle` (by default 28 px, centred), so it
// reads on a bright sky at any window size; its text is "[" key "] Check" on the rectangle
// (screen width / 2 - 50, screen height - 65, 100 x 50), and the backing spans the text.
//
// On a touch screen the HUD's `talkButton` does what the key does: it is shown exactly while
// the prompt shows, and a press types the trigger key (a press and release of it, queued for
// the next frame), so everything that listens for the key takes the touch for it: this
// component checks the event, and a dialogue line being read shows whole or closes.
//
// `triggerKey` must be a key name of the input system ("e", "f", "return"); any other text is
// reported once at start ("PlayerActivateEvent on '<object>': triggerKey '<key>' is not a key
// name") and the key never activates. The content checker reports it as a problem, and warns
// about any "TriggerEvent" object in the scene without an EventActivator (checking one only
// writes "'<object>' is tagged TriggerEvent but has no EventActivator").
#include <optional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/physics/physics.h"
#include "platform/ui/gui.h"

namespace engine {
class Button;
class EventActivator;
}  // namespace engine

namespace outrider {

class PlayerActivateEvent : public engine::Behaviour {
public:
    // Name of the key that activates.
    std::string triggerKey = "e";
    // Length of the ray, in world units.
    float checkDistance = 1.5f;
    // Set at start to the root of this object's hierarchy when empty. The ray sees through
    // the colliders of this hierarchy.
    engine::Ref<engine::Transform> player;
    // Runtime state: whether the prompt is drawn (the ray of the last frame met a
    // "TriggerEvent" object).
    bool showUi = false;
    // Style of the prompt.
    engine::GuiStyle textStyle{28, {1.f, 1.f, 1.f, 1.f}, engine::TextAnchor::MiddleCenter, false};
    // Level content; nothing here reads it (the activator asked is the one on the hit object).
    engine::Ref<engine::EventActivator> activateEvent;
    // The touch control for the key ("Talk" on the HUD); optional.
    engine::Ref<engine::Button> talkButton;

    void start() override;
    void update() override;
    void onDisable() override;
    void onGUI(engine::Gui& gui) override;

    // The talk button's press: the trigger key goes down and up at the next frame.
    void OnTalk();

    // The prompt's text and rectangle on a screen of the given size.
    std::string promptText() const { return "[" + triggerKey + "] Check"; }
    static engine::Rect promptRect(int screenWidth, int screenHeight);
    // The backing behind the prompt: the prompt's rectangle, widened to the text in `style`.
    static engine::Rect backingRect(const engine::Rect& prompt, std::size_t textLength,
                                    const engine::GuiStyle& style);

    // The first collider the ray meets within `checkDistance`, seeing through the colliders
    // of `player`'s hierarchy; empty when it meets none (or there is no physics).
    std::optional<engine::RaycastHit> castRay() const;

    static void describe(engine::TypeInfo<PlayerActivateEvent>& t);

private:
    // Casts the ray and, when it meets a "TriggerEvent" object, asks that object's
    // EventActivator to activate its trigger.
    void activate();
    // Whether the ray meets a "TriggerEvent" object now; `hit` gets what it met.
    bool rayMeetsEvent(std::optional<engine::RaycastHit>& hit) const;
    // Shows the talk button exactly when `shown`.
    void showTalkButton(bool shown);
    // GlobalConditions::freezeAll of this engine.
    bool eventsFrozen() const;
};

}  // namespace outrider
