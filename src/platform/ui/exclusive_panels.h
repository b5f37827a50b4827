#pragma once
// ExclusivePanels: a declaration, for the content checker, that the listed panels are shown
// one at a time (the game switches between them: on foot or riding, on foot or driving, one
// popup at a time). Controls in two different panels of the list are never on screen
// together, so they may share screen space; controls anywhere else may not (control_overlap.h).
//
// It changes nothing at run time. Listing panels that do show together hides a real overlap
// from the checker, so list only what the game switches as alternatives.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/type_info.h"

namespace engine {

class ExclusivePanels final : public Component {
public:
    std::vector<Ref<GameObject>> panels;

    // The index of the panel `object` is in (the panel itself or below it); -1 when none.
    int panelOf(const GameObject& object) const;

    static void describe(TypeInfo<ExclusivePanels>& t);
};

}  // namespace engine
