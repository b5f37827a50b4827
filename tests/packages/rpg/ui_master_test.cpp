// The UI master: closing every window a player has open (a dying player's windows close
// through it), toggling one, and its content rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/packages/rpg/ui_master.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using Events = std::vector<std::string>;

// Keeps the reports as text in the order they arrive, so a test can compare the whole list at
// once. Warnings get an extra "warning: " marker and problems do not, which makes the severity
// part of the comparison.
class Report final : public engine::RuleReport {
public:
    Events lines;
    void problem(std::string_view where, std::string message) override {
        lines.push_back(std::string(where) + ": " + message);
    }
    void warning(std::string_view where, std::string message) override {
        lines.push_back(std::string(where) + ": warning: " + message);
    }
};

// Runs the rules registered for the UiMaster type directly on the given object, so the same
// component can be checked again after its list changes.
Events check(const engine::UiMaster& ui) {
    Report report;
    for (const engine::RuleDesc& rule : engine::typeOf<engine::UiMaster>().rules())
        rule.check(&ui, report);
    return report.lines;
}

// The UI master closes every window it lists, whatever state each is in.
TEST(UiMaster, ClosesAndTogglesItsWindows) {
    testworld::TestWorld w;
    GameObject& player = w.make("Player");
    auto& ui = player.addComponent<engine::UiMaster>();
    GameObject& canvas = w.make("Canvas");
    GameObject& inventory = w.make("Inventory", &canvas);
    GameObject& skills = w.make("Skills", &canvas);
    GameObject& gone = w.make("Gone");
    skills.setActive(false);
    // The order fixes the indexes used below: 0 is open, 1 closed, 2 null, and 3 is destroyed
    // before the list is first used.
    ui.windows = {inventory, skills, nullptr, gone};
    w.engine().destroy(gone);
    w.step();

    EXPECT_TRUE(ui.anyWindowOpen());
    ui.toggleWindow(1);
    EXPECT_TRUE(skills.activeSelf());
    ui.closeAllWindows();
    EXPECT_FALSE(inventory.activeSelf());
    EXPECT_FALSE(skills.activeSelf());
    // Only the listed windows are switched off; their unlisted parent stays active.
    EXPECT_TRUE(canvas.activeSelf());
    EXPECT_FALSE(ui.anyWindowOpen());

    ui.toggleWindow(0);
    EXPECT_TRUE(inventory.activeSelf());
    EXPECT_TRUE(w.engine().sendMessage(player, "closeAllWindows"));
    EXPECT_FALSE(inventory.activeSelf());
    // The list has four entries, so 4 is one past the last index. That logs a message but does not
    // count as an error.
    ui.toggleWindow(4);
    EXPECT_TRUE(w.logged("UiMaster on 'Player' has no window 4"));
    EXPECT_EQ(w.errorCount(), 0u);

    EXPECT_EQ(check(ui),
              (Events{"windows/2: warning: an empty entry", "windows/3: warning: an empty entry"}));
    // Listing the component's own object is reported as a problem, without the warning marker.
    ui.windows = {player};
    EXPECT_EQ(
        check(ui),
        (Events{"windows/0: 'Player' carries this UiMaster: closing the windows would hide it"}));
}

}  // namespace
