#pragma once
// How the greybox world shows what an animator is doing, with no poses to draw: a mesh under
// an animator (on its object or an ancestor's) takes a slight tint per state of the
// animator's first layer. The layer's starting state (idle, as a rule) leaves the colour as
// it is; every other state mixes in a hue of its own, chosen by the state's place in the
// layer, and a cross-fade blends from the old state's tint to the new one's as it goes.
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {
class Animator;
}

namespace client::world {

// The tint of the state at `stateIndex` when the layer starts in `initialState`: alpha is how
// much of the tint's colour to mix in (0 for the starting state, or an unknown one: -1).
glm::vec4 stateTint(int stateIndex, int initialState);

// `color` as the animator's current state (and fade) shows it; alpha is kept.
glm::vec4 tintedByAnimator(glm::vec4 color, const engine::Animator& animator);

}  // namespace client::world
