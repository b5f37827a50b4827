#include "checkpoints/player_activate_event.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "checkpoints/global_condition.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/key_names.h"
#include "platform/packages/rpg/event_activator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"

namespace outrider {

namespace {

// How far past a see-through collider's surface the ray goes on from, so that it starts
// inside that collider (and so does not meet it again).
constexpr float kSeeThroughSkin = 1e-4f;
// The most see-through colliders one ray crosses before it gives up.
constexpr int kMaxSeeThrough = 8;
// A glyph of the UI font is about this many font sizes wide on average; the backing leaves
// half a font size either side of the text.
constexpr float kGlyphWidth = 0.62f;
// The room between the prompt's plate and the Talk button under it, in the button's canvas
// units.
constexpr float kPromptGapOverTalk = 16.f;

bool isKeyName(const std::string& key) {
    return engine::keyIndex(key) >= 0;
}

bool isInside(const engine::Transform& t, const engine::Transform* ancestor) {
    for (const engine::Transform* p = &t; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

// Content rules: a trigger key that is no key name can never be pressed, and an object that
// the prompt is shown for but that carries no EventActivator would do nothing when checked.
void checkPlayerActivateEvent(const PlayerActivateEvent& self, engine::RuleReport& report) {
    if (!isKeyName(self.triggerKey))
        report.problem("triggerKey", "'" + self.triggerKey +
                                         "' is not a key name (keys are named like \"e\", "
                                         "\"return\", \"left shift\"); the event could never "
                                         "be checked");
    if (!(self.checkDistance > 0))
        report.warning("checkDistance", "the ray has no length; no event is ever in reach");
    if (!self.talkButton)
        report.warning("talkButton",
                       "not assigned; on a touch screen nothing stands in for the trigger key, "
                       "so a phone player can never check an event: assign the HUD's Talk "
                       "button");
    const std::vector<engine::GameObject*>* roots = report.sceneRoots();
    if (!roots) return;
    for (engine::GameObject* root : *roots) {  // inactive parts too: levels start hidden
        for (engine::Collider* c : root->getComponentsInChildren<engine::Collider>(true)) {
            engine::GameObject& o = c->gameObject();
            if (o.compareTag("TriggerEvent") && !o.getComponent<engine::EventActivator>())
                report.warning("", "'" + o.name() +
                                       "' is tagged TriggerEvent but has no EventActivator: "
                                       "the prompt shows for it and checking it does nothing");
        }
    }
}

}  // namespace

void PlayerActivateEvent::describe(engine::TypeInfo<PlayerActivateEvent>& t) {
    t.name("PlayerActivateEvent");
    t.field("triggerKey", &PlayerActivateEvent::triggerKey);
    t.field("checkDistance", &PlayerActivateEvent::checkDistance);
    t.field("player", &PlayerActivateEvent::player);
    t.field("textStyle", &PlayerActivateEvent::textStyle);
    t.field("backingColor", &PlayerActivateEvent::backingColor);
    t.field("activateEvent", &PlayerActivateEvent::activateEvent);
    t.field("talkButton", &PlayerActivateEvent::talkButton);
    t.method("OnTalk", &PlayerActivateEvent::OnTalk);
    t.rule(checkPlayerActivateEvent);
}

void PlayerActivateEvent::start() {
    if (!player) player = transform().root();
    if (!isKeyName(triggerKey))
        engine().log().error("PlayerActivateEvent on '" + name() + "': triggerKey '" + triggerKey +
                             "' is not a key name");
    if (engine::Button* button = talkButton.get()) {
        if (!button->onClick.hasListener(*this, &PlayerActivateEvent::OnTalk))
            button->onClick.addListener(*this, &PlayerActivateEvent::OnTalk);
    }
    showTalkButton(false);
}

void PlayerActivateEvent::update() {
    if (eventsFrozen()) {
        showTalkButton(false);
        return;
    }
    // The activation casts its own ray, before the prompt is refreshed from this frame's.
    const engine::Input* input = engine().findService<engine::Input>();
    if (input && isKeyName(triggerKey) && input->getKeyDown(triggerKey)) activate();
    std::optional<engine::RaycastHit> hit;
    showUi = rayMeetsEvent(hit);
    showTalkButton(showUi);
}

bool PlayerActivateEvent::eventsFrozen() const {
    return engine().record<GlobalConditions>().freezeAll;
}

void PlayerActivateEvent::onDisable() {
    showTalkButton(false);
}

void PlayerActivateEvent::showTalkButton(bool shown) {
    engine::Button* button = talkButton.get();
    if (button && button->gameObject().activeSelf() != shown) button->gameObject().setActive(shown);
}

void PlayerActivateEvent::OnTalk() {
    if (eventsFrozen() || !isKeyName(triggerKey)) return;
    if (engine::Input* input = engine().findService<engine::Input>()) {
        input->queueKeyDown(triggerKey);
        input->queueKeyUp(triggerKey);
    }
}

void PlayerActivateEvent::onGUI(engine::Gui& gui) {
    if (!showUi || eventsFrozen()) return;
    const std::string text = promptText();
    engine::GuiStyle style = textStyle;
    style.fontSize = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(textStyle.fontSize) * gui.uiScale())));
    engine::Rect plate =
        backingRect(promptRect(gui.screenWidth(), gui.screenHeight()), text.size(), style);
    // On a touch screen the Talk button does what the key does: the prompt stands over it as
    // its caption, clear of it and of the screen's edge at every size.
    if (const engine::Button* talk = talkButton.get();
        talk && talk->gameObject().activeInHierarchy())
        plate = overButton(plate, engine::screenRectOf(talk->gameObject()),
                           kPromptGapOverTalk * engine::canvasScaleOf(talk->gameObject()));
    gui.drawRect(plate, backingColor);
    gui.label(plate, text, style);
}

engine::Rect PlayerActivateEvent::overButton(const engine::Rect& plate, const engine::Rect& button,
                                             float gap) {
    return {button.center().x - plate.width / 2.f, button.y - gap - plate.height, plate.width,
            plate.height};
}

engine::Rect PlayerActivateEvent::backingRect(const engine::Rect& prompt, std::size_t textLength,
                                              const engine::GuiStyle& style) {
    const float size = static_cast<float>(style.fontSize);
    const float width =
        std::max(prompt.width, kGlyphWidth * size * static_cast<float>(textLength) + size);
    const float height = std::max(prompt.height, 1.6f * size);
    return {prompt.x + (prompt.width - width) / 2.f, prompt.y + (prompt.height - height) / 2.f,
            width, height};
}

engine::Rect PlayerActivateEvent::promptRect(int screenWidth, int screenHeight) {
    return {static_cast<float>(screenWidth / 2 - 50), static_cast<float>(screenHeight - 65), 100.f,
            50.f};
}

std::optional<engine::RaycastHit> PlayerActivateEvent::castRay() const {
    const engine::Physics* physics = engine().findService<engine::Physics>();
    if (!physics || !(checkDistance > 0)) return std::nullopt;
    const engine::Ray ray = engine::Physics::forwardRay(transform());
    const float length = glm::length(ray.direction);
    if (!(length > 0)) return std::nullopt;
    const glm::vec3 dir = ray.direction / length;
    const engine::Transform* own = player.get();
    glm::vec3 origin = ray.origin;
    float travelled = 0.f;
    for (int crossed = 0; crossed <= kMaxSeeThrough; ++crossed) {
        std::optional<engine::RaycastHit> hit =
            physics->raycast(origin, dir, checkDistance - travelled);
        if (!hit) return std::nullopt;
        const engine::GameObject* met = hit->gameObject();
        if (!own || !met || !isInside(met->transform(), own)) {
            hit->distance += travelled;
            return hit;
        }
        // One of the player's own colliders: go on from just inside it.
        const float on = hit->distance + kSeeThroughSkin;
        origin += dir * on;
        travelled += on;
        if (travelled >= checkDistance) return std::nullopt;
    }
    return std::nullopt;
}

bool PlayerActivateEvent::rayMeetsEvent(std::optional<engine::RaycastHit>& hit) const {
    hit = castRay();
    const engine::GameObject* met = hit ? hit->gameObject() : nullptr;
    return met && met->compareTag("TriggerEvent");
}

void PlayerActivateEvent::activate() {
    std::optional<engine::RaycastHit> hit;
    if (!rayMeetsEvent(hit)) return;
    engine::GameObject& target = *hit->gameObject();
    if (engine::EventActivator* activator = target.getComponent<engine::EventActivator>())
        activator->ActivateTrigger();
    else
        engine().log().warning("'" + target.name() +
                               "' is tagged TriggerEvent but has no EventActivator");
}

}  // namespace outrider
