#include "checkpoints/level_npc.h"

#include <string>

#include "game_common/content_rules.h"
#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "mission/lvl.h"
#include "platform/core/engine.h"
#include "platform/packages/thirdperson/third_person_camera.h"
#include "platform/store/store.h"

namespace outrider {

namespace {

// Content rule: a quest giver is met through its trigger volume; without one the player can
// never take its level.
void checkLevelNPC(const LevelNPC& self, engine::RuleReport& report) {
    if (rules::hasTrigger(self.gameObject())) return;
    report.problem("", "the quest giver '" + self.gameObject().name() +
                           "' has no trigger Collider; nothing could walk into it");
}

}  // namespace

void LevelNPC::describe(engine::TypeInfo<LevelNPC>& t) {
    t.name("LevelNPC");
    t.field("GM", &LevelNPC::GM);
    t.field("lvl", &LevelNPC::lvl);
    t.rule(checkLevelNPC);
}

void LevelNPC::start() {
    engine::Engine& e = engine();
    GM = GameManager::find(e);
    if (!GM || !GM->QuestSystem) return;

    const std::size_t index = transform().siblingIndex();
    const auto& levels = GM->QuestSystem->lvls;
    if (index >= levels.size() || !levels[index]) {
        e.log().warning("No Level Found for quest giver '" + name() + "' at index " +
                        std::to_string(index));
        return;
    }
    const std::string& key = levels[index]->name();
    engine::Store* store = e.findService<engine::Store>();
    if (!store || store->hasKey(key)) return;
    store->setInt(key, 0);
    e.log().info("has registered");
}

void LevelNPC::update() {
    if (!holdsCamera_) return;
    const HUD_PopupManager* hud = GM ? GM->hudPopupManager.get() : nullptr;
    const engine::GameObject* panel = hud ? hud->QuestSelection.get() : nullptr;
    if (!panel || !panel->activeInHierarchy()) releaseCamera();
}

void LevelNPC::onDisable() {
    releaseCamera();
}

void LevelNPC::releaseCamera() {
    if (!holdsCamera_) return;
    holdsCamera_ = false;
    auto* cam = engine::ThirdPersonCamera::main(engine());
    if (cam && cam->focus() == &transform()) cam->clearFocus();
}

void LevelNPC::onTriggerEnter(engine::Collider& other) {
    // Any contact makes this the current giver, a mount's included.
    engine().record<QuestGiverChoice>().index = static_cast<int>(transform().siblingIndex());

    // A contact can come in the physics step before this giver's first start (the player
    // standing in the trigger as the scene loads); the game manager is found then instead.
    if (!GM) GM = GameManager::find(engine());
    HUD_PopupManager* hud = GM ? GM->hudPopupManager.get() : nullptr;
    if (other.gameObject().compareTag("Player")) {
        if (hud) hud->showQuest();
        const engine::GameObject* panel = hud ? hud->QuestSelection.get() : nullptr;
        if (panel && panel->activeInHierarchy())
            if (auto* cam = engine::ThirdPersonCamera::main(engine())) {
                cam->focusOn(transform());
                holdsCamera_ = true;
            }
    } else if (other.gameObject().compareTag("Horse")) {
        if (hud) hud->ShowMessage("Get Down from Your Ride", 5.f);
    }
}

}  // namespace outrider
