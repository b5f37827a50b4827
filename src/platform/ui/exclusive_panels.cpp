/*
 * Backs a declaration that some panels are shown one at a time. The content rule that describe
 * registers checks the list for mistakes, and panelOf turns an object into its panel's index.
 * checkControlOverlaps skips a pair of controls when one declaration gives them different indices.
 */
#include "platform/ui/exclusive_panels.h"

#include <string>

#include "platform/core/transform.h"

namespace engine {

namespace {

// Content rule: a declaration of one panel declares nothing, an empty entry is a slip, and a
// panel inside another would be shown with it.
void checkExclusivePanels(const ExclusivePanels& self, RuleReport& report) {
    if (self.panels.size() < 2)
        report.problem("panels", "lists fewer than two panels; there is nothing to switch between");
    for (std::size_t i = 0; i < self.panels.size(); ++i) {
        const GameObject* a = self.panels[i].get();
        const std::string where = "panels/" + std::to_string(i);
        if (!a) {
            report.problem(where, "not assigned");
            continue;
        }
        for (std::size_t j = 0; j < self.panels.size(); ++j) {
            const GameObject* b = self.panels[j].get();
            if (i == j || !b) continue;
            // Each pair comes up twice, once from either side; i < j reports a duplicate only at
            // the earlier entry, so one object at 0 and 2 is reported at panels/0.
            if (a == b && i < j)
                report.problem(where, "'" + a->name() + "' is listed twice");
            else if (a != b && a->transform().isChildOf(b->transform()))
                report.problem(where, "'" + a->name() + "' is inside '" + b->name() +
                                          "', so it shows whenever that panel does");
        }
    }
}

}  // namespace

int ExclusivePanels::panelOf(const GameObject& object) const {
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const GameObject* p = panels[i].get();
        // Null entries are skipped but keep their index; where panels nest, the lowest index wins.
        if (p && (p == &object || object.transform().isChildOf(p->transform())))
            return static_cast<int>(i);
    }
    return -1;
}

void ExclusivePanels::describe(TypeInfo<ExclusivePanels>& t) {
    t.name("ExclusivePanels").field("panels", &ExclusivePanels::panels).rule(checkExclusivePanels);
}

}  // namespace engine
