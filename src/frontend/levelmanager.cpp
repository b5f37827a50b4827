/*
 * Drives a level-selection screen from two stored integers, the highest open level and the last
 * chosen one. start seeds both on a first run, copies the choice into level, then lets highlight
 * and paintButtons set up the children of container. A click passes through setupLevel to
 * setLevel, which checks the limit, stores the choice and loads the next scene; GetLevel reads
 * that number back. UpdateLevel raises the limit, which the buttons show the next time start runs.
 */
#include "frontend/levelmanager.h"

#include <algorithm>
#include <string>

#include "mission/content_rules.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/store/store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace outrider {

namespace {

// The highest level number any button of `container` chooses through its click wiring; at
// least 1, the level that is open from the first run.
int highestWiredLevel(const engine::GameObject& buttons) {
    int highest = 1;
    const engine::Transform& t = buttons.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        const auto* button = t.child(i)->gameObject().getComponent<engine::Button>();
        if (!button) continue;
        // Matches the component and method names that describe registers; if they are renamed
        // there, these strings must follow, or the calls go uncounted.
        for (const engine::PersistentCall& call : button->onClickCalls)
            if (call.component == "levelmanager" && call.method == "setupLevel")
                highest = std::max(highest, call.intArgument);
    }
    return highest;
}

// Content rule: the screen highlights the button after the level chosen last, so the
// container needs one button more than the highest level its buttons can choose.
void checkLevelSelection(const levelmanager& self, engine::RuleReport& report) {
    rules::sceneLoadedByName(kMenuScene, "levelmanager", report);
    rules::sceneLoadedByName(kLoadingScene, "levelmanager", report);
    if (!rules::assigned(self.container, "container", report)) return;
    const engine::GameObject& buttons = *self.container;
    const int highest = highestWiredLevel(buttons);
    // Level n highlights child n, counted from 0, so n + 1 children are needed: ten buttons
    // choosing levels 1 to 10 are one short. The highest level is at least 1, so the cast cannot
    // meet a negative number.
    const std::size_t needed = static_cast<std::size_t>(highest) + 1;
    const std::size_t count = buttons.transform().childCount();
    if (count < needed)
        report.problem("container", "'" + buttons.name() + "' has " + std::to_string(count) +
                                        " level buttons; levels up to " + std::to_string(highest) +
                                        " can be chosen, so it needs " + std::to_string(needed) +
                                        " (the button after the chosen level is highlighted)");
}

// Null for a negative index or one past the end; highlight takes that as no button to light,
// paintButtons as the end of its loop.
engine::GameObject* childAt(const engine::GameObject& parent, int index) {
    const engine::Transform& t = parent.transform();
    if (index < 0 || static_cast<std::size_t>(index) >= t.childCount()) return nullptr;
    return &t.child(static_cast<std::size_t>(index))->gameObject();
}

}  // namespace

void levelmanager::describe(engine::TypeInfo<levelmanager>& t) {
    t.name("levelmanager")
        .field("level", &levelmanager::level)
        .field("levelIcons", &levelmanager::levelIcons)
        .field("container", &levelmanager::container)
        .field("lockImage", &levelmanager::lockImage)
        .method("setupLevel", &levelmanager::setupLevel)
        .rule(checkLevelSelection);
}

void levelmanager::start() {
    auto* store = engine().findService<engine::Store>();
    if (!store) return;
    // Both keys are seeded together, and the open level alone decides whether this is a first run;
    // later starts keep the stored progress.
    if (!store->hasKey(kOpenLevelKey)) {
        store->setInt(kOpenLevelKey, 1);
        store->setInt(kChosenLevelKey, 1);
        engine().log().info(kFirstRunLine);
    }
    // Must precede highlight, which picks its button from this member and not from the store.
    level = store->getInt(kChosenLevelKey);
    highlight();
    paintButtons();
}

void levelmanager::update() {
    auto* input = engine().findService<engine::Input>();
    if (input && input->getKey(kBackKey)) engine().scenes().loadScene(kMenuScene);
}

void levelmanager::highlight() const {
    if (!container) return;
    // Child indices count from 0 and levels from 1: this is the button after the last choice.
    engine::GameObject* button = childAt(*container, level);
    if (!button) {
        engine().log().info(kNoHighlightLine);
        return;
    }
    // Enabling the Animator is the whole highlight; nothing here disables it on the other buttons.
    if (auto* animator = button->getComponent<engine::Animator>()) animator->setEnabled(true);
}

// Relies on start having found a store, since the pointer is used here without a check of its own.
void levelmanager::paintButtons() const {
    const auto* store = engine().findService<engine::Store>();
    // The child count and "openlevel" are read again on every pass.
    for (int i = 0; container && childAt(*container, i); ++i) {
        engine::GameObject& button = *childAt(*container, i);
        const int open = store->getInt(kOpenLevelKey);
        auto* image = button.getComponent<engine::Image>();
        // With an open level of 3, children 0 to 2 get their icons and child 3 onward the lock. An
        // open button beyond the end of levelIcons keeps the sprite it has.
        if (i < open && static_cast<std::size_t>(i) < levelIcons.size()) {
            if (image) image->sprite = levelIcons[static_cast<std::size_t>(i)];
        }
        if (i >= open) {
            if (image) image->sprite = lockImage;
            const engine::Transform& t = button.transform();
            if (t.childCount() > 0) t.child(0)->gameObject().setActive(false);
        }
    }
}

void levelmanager::setupLevel(int selectedLevel) {
    setLevel(engine(), selectedLevel);
}

// The limit itself may be chosen: with 3 open, 3 passes and 4 is ignored. The choice is stored
// before the scene load, so GetLevel already returns it in the scenes that follow.
void levelmanager::setLevel(engine::Engine& e, int selectedLevel) {
    auto* store = e.findService<engine::Store>();
    if (!store || store->getInt(kOpenLevelKey) < selectedLevel) return;
    store->setInt(kChosenLevelKey, selectedLevel);
    e.scenes().loadScene(kLoadingScene);
}

// With 3 open, a call with 3 changes nothing, while a call with 6 opens 4 and 5 as well, because
// the single number stands for every level up to it.
void levelmanager::UpdateLevel(engine::Engine& e, int levelNo) {
    auto* store = e.findService<engine::Store>();
    if (!store || store->getInt(kOpenLevelKey) >= levelNo) return;
    store->setInt(kOpenLevelKey, levelNo);
    e.log().info(std::to_string(levelNo));
}

int levelmanager::GetLevel(const engine::Engine& e) {
    const auto* store = e.findService<engine::Store>();
    return store ? store->getInt(kChosenLevelKey) : 0;
}

}  // namespace outrider
