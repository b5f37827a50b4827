#pragma once
// PlayerActivateEvent: lets the player set off a scripted event by looking at it. Every frame
// it casts a short ray straight ahead of its object; while the ray meets an object tagged
// "TriggerEvent" the key prompt "[e] Check" shows (with the HUD's Talk button on a touch
// screen), and the trigger key asks that object's EventActivator to set its event off. What
// the ray sees through, how the prompt is drawn and what the checker reports: the folder's
// README, "Player-activated events and text".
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
    // Style of the prompt; its font size is reference pixels (1920 x 1080), drawn at the GUI's
    // scale so the prompt keeps its size on the screen at every resolution.
    engine::GuiStyle textStyle{28, {1.f, 1.f, 1.f, 1.f}, engine::TextAnchor::MiddleCenter, false};
    // The plate behind the prompt: dark by default; a bright one makes the prompt stand out.
    glm::vec4 backingColor{0.05f, 0.06f, 0.08f, 0.78f};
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
    // The text is drawn centred in it.
    static engine::Rect backingRect(const engine::Rect& prompt, std::size_t textLength,
                                    const engine::GuiStyle& style);
    // `plate` moved to stand centred over `button`, `gap` pixels above it: where the prompt
    // goes while the Talk button shows.
    static engine::Rect overButton(const engine::Rect& plate, const engine::Rect& button,
                                   float gap);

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
