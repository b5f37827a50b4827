/*
 * Turns stored wins into an open range of level buttons and lets the player choose within it. At
 * start the screen seeds the progress keys, reads the last choice, raises "openlevel" from the
 * wins and only then paints, so the pictures match the new progress. A click goes through
 * setupLevel to setLevel, which checks the same key before storing the choice and loading. The
 * static operations keep no state outside the store. checkLevelSelection compares the scene's
 * wiring, icons and keys with the index arithmetic used here.
 */
#include "frontend/level_selection_screen.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game_common/content_rules.h"
#include "game_common/scene_names.h"
#include "game_common/store_keys.h"
#include "mission/lvl.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/store/store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace outrider {

namespace {

// The level a button's click chooses (its first setupLevel wiring), or nullopt when the
// click chooses none.
std::optional<int> wiredLevel(const engine::GameObject& button) {
    const auto* clickable = button.getComponent<engine::Button>();
    if (!clickable) return std::nullopt;
    // Calls to other components or methods are passed over, so a button may also have other
    // actions wired to its click.
    for (const engine::PersistentCall& call : clickable->onClickCalls)
        if (call.component == "levelmanager" && call.method == "setupLevel")
            return call.intArgument;
    return std::nullopt;
}

// Compares object names because a level's name is the key its win is stored under; empty slots in
// a level list are skipped.
bool isLevelOfGameplayScene(const std::vector<engine::GameObject*>& roots, std::string_view name) {
    for (const engine::GameObject* root : roots)
        for (const lvl* levels : root->getComponentsInChildren<lvl>(true))
            for (const auto& level : levels->lvls)
                if (level && level->name() == name) return true;
    return false;
}

// Content rule: every button a tile a player can use. Button i is painted as level i + 1, so
// its click must choose that level; it needs an icon, or it would show the picture it has in
// the scene once open; and every button after the first must be opened by winning the level
// before it, or it would stay locked for good.
void checkLevelSelection(const levelmanager& self, engine::RuleReport& report) {
    rules::sceneLoadedByName(kMenuScene, "levelmanager", report);
    rules::sceneLoadedByName(kLoadingScene, "levelmanager", report);
    if (!rules::assigned(self.container, "container", report)) return;
    const engine::Transform& buttons = self.container->transform();
    const std::string where = "container";
    for (std::size_t i = 0; i < buttons.childCount(); ++i) {
        const engine::GameObject& button = buttons.child(i)->gameObject();
        const int level = static_cast<int>(i) + 1;
        const std::string named = "'" + button.name() + "' (level " + std::to_string(level) + ")";
        const std::optional<int> chosen = wiredLevel(button);
        if (!chosen)
            report.problem(where, named +
                                      " chooses no level when clicked (wire its click to "
                                      "levelmanager.setupLevel " +
                                      std::to_string(level) + ")");
        else if (*chosen != level)
            report.problem(where, named + " is shown as level " + std::to_string(level) +
                                      " but its click chooses level " + std::to_string(*chosen));
        // Icons go by child index, so five buttons need five icons.
        if (i >= self.levelIcons.size()) report.problem("levelIcons", "no icon for " + named);
        // Button i is opened by levelKeys[i - 1], so one key fewer than buttons is enough: with
        // four keys button 4 passes and button 5 is reported.
        if (i > 0 && i > self.levelKeys.size())
            report.problem("levelKeys", named +
                                            " can never open: no level is listed before it, "
                                            "whose win would open it");
    }
    // Without the gameplay scene at hand, keys are only checked for being empty.
    const auto* gameplay = report.rootsOfScene(kGameplayScene);
    for (std::size_t i = 0; i < self.levelKeys.size(); ++i) {
        const std::string& key = self.levelKeys[i];
        if (key.empty()) {
            report.problem(rules::elementPath("levelKeys", i), "empty");
            continue;
        }
        if (gameplay && !isLevelOfGameplayScene(*gameplay, key))
            report.problem(rules::elementPath("levelKeys", i),
                           "'" + key + "' is no level of " + kGameplayScene +
                               ", so winning it can never be seen here");
    }
}

engine::GameObject* childAt(const engine::GameObject& parent, int index) {
    const engine::Transform& t = parent.transform();
    // The sign is tested before the cast, which would turn -1 into a huge index. The null result
    // also serves paintButtons as its end of list.
    if (index < 0 || static_cast<std::size_t>(index) >= t.childCount()) return nullptr;
    return &t.child(static_cast<std::size_t>(index))->gameObject();
}

}  // namespace

// The component and method names here must stay equal to the strings wiredLevel compares, or the
// rule would report every button as choosing no level.
void levelmanager::describe(engine::TypeInfo<levelmanager>& t) {
    t.name("levelmanager")
        .field("level", &levelmanager::level)
        .field("levelIcons", &levelmanager::levelIcons)
        .field("container", &levelmanager::container)
        .field("lockImage", &levelmanager::lockImage)
        .field("levelKeys", &levelmanager::levelKeys)
        .method("setupLevel", &levelmanager::setupLevel)
        .rule(checkLevelSelection);
}

void levelmanager::start() {
    auto* store = engine().findService<engine::Store>();
    if (!store) return;
    // The absence of "openlevel" alone marks a first run, and both keys are then set together, so
    // level 1 is open and chosen.
    if (!store->hasKey(kOpenLevelKey)) {
        store->setInt(kOpenLevelKey, 1);
        store->setInt(kChosenLevelKey, 1);
        engine().log().info(kFirstRunLine);
    }
    level = store->getInt(kChosenLevelKey);
    highlight();
    // Must run before paintButtons, or a level opened by a recent win would still be painted
    // locked on this visit.
    openAfterWonLevels();
    paintButtons();
}

void levelmanager::openAfterWonLevels() const {
    const auto* store = engine().findService<engine::Store>();
    if (!store || !container) return;
    const int buttons = static_cast<int>(container->transform().childCount());
    for (std::size_t i = 0; i < levelKeys.size(); ++i) {
        // Entry 0 is level 1, whose win opens level 2, hence the 2.
        const int next = static_cast<int>(i) + 2;
        // With five buttons, entry 3 may open level 5; entry 4 would ask for level 6 and ends the
        // loop.
        if (next > buttons) break;
        // "openlevel" is one highest number and not a set: a win stored for level 3 alone raises
        // it to 4, which opens levels 2 and 3 too.
        if (store->getInt(levelKeys[i]) == kLevelWon) UpdateLevel(engine(), next);
    }
}

void levelmanager::update() {
    auto* input = engine().findService<engine::Input>();
    if (input && input->getKey(kBackKey)) engine().scenes().loadScene(kMenuScene);
}

void levelmanager::highlight() const {
    if (!container) return;
    // Child indices count from 0 and levels from 1: this is the button after the last choice.
    engine::GameObject* button = childAt(*container, level);
    // Reached when the last level was chosen: with five buttons, level 5 asks for child 5 and the
    // children end at 4.
    if (!button) {
        engine().log().info(kNoHighlightLine);
        return;
    }
    if (auto* animator = button->getComponent<engine::Animator>()) animator->setEnabled(true);
}

// Needs a store: start, its caller, has already returned when there is none.
void levelmanager::paintButtons() const {
    const auto* store = engine().findService<engine::Store>();
    // The child count and "openlevel" are read again on every pass.
    for (int i = 0; container && childAt(*container, i); ++i) {
        engine::GameObject& button = *childAt(*container, i);
        const int open = store->getInt(kOpenLevelKey);
        auto* image = button.getComponent<engine::Image>();
        // With "openlevel" at 3, children 0 to 2 get their icons and the rest the lock. An open
        // button with no icon listed keeps its picture from the scene.
        if (i < open && static_cast<std::size_t>(i) < levelIcons.size()) {
            if (image) image->sprite = levelIcons[static_cast<std::size_t>(i)];
        }
        if (i >= open) {
            if (image) image->sprite = lockImage;
            const engine::Transform& t = button.transform();
            // Nothing here shows the child again, so an open button depends on the scene having it
            // active.
            if (t.childCount() > 0) t.child(0)->gameObject().setActive(false);
        }
    }
}

// A member function with one int, so that a button's click can be wired to it by name; the work is
// in the static setLevel.
void levelmanager::setupLevel(int selectedLevel) {
    setLevel(engine(), selectedLevel);
}

void levelmanager::setLevel(engine::Engine& e, int selectedLevel) {
    auto* store = e.findService<engine::Store>();
    // With "openlevel" at 3, level 3 passes and level 4 is refused, whatever the button looked
    // like.
    if (!store || store->getInt(kOpenLevelKey) < selectedLevel) return;
    // Stored before the scene change, so that GetLevel gives the new choice to whatever runs next.
    store->setInt(kChosenLevelKey, selectedLevel);
    e.scenes().loadScene(kLoadingScene);
}

void levelmanager::UpdateLevel(engine::Engine& e, int levelNo) {
    auto* store = e.findService<engine::Store>();
    // An equal number returns as well, so repeating the same wins at each start neither writes nor
    // logs.
    if (!store || store->getInt(kOpenLevelKey) >= levelNo) return;
    store->setInt(kOpenLevelKey, levelNo);
    e.log().info(std::to_string(levelNo));
}

int levelmanager::GetLevel(const engine::Engine& e) {
    const auto* store = e.findService<engine::Store>();
    return store ? store->getInt(kChosenLevelKey) : 0;
}

}  // namespace outrider
