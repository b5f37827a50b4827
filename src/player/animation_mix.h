#pragma once
// Two set-ups of a model's legacy Animation clips, made once when they start. Both address the
// clips' states by the clips' names.
//
// UpperBodyAnimationMixC: limits clips to the upper body. The model is `mainModel`, else the
// main model of the CharacterStatus on the same object. For each clip of `animationFile` in
// order, up to the first entry that is not assigned, the clip's state on the model's Animation
// gets `upperBody` as a mixing transform, recursively: from then on the clip animates only
// that bone and everything under it, and plays over whatever animates the rest.
//
// SetAnimationSpeedC: sets the playback speed of the clips of `animations` on `model`'s
// Animation to `speed`. Without a model it writes "Please assign the model" and does nothing.
//
// Pieces that are missing never stop the game: a model without an Animation, a missing upper
// body bone, or no model at all is one warning and nothing is changed; a clip that the model's
// Animation does not hold is a warning and the others are still set up. SetAnimationSpeedC
// skips an unassigned entry with a warning and goes on with the rest.
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace outrider {

class UpperBodyAnimationMixC : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> mainModel;
    engine::Ref<engine::Transform> upperBody;  // the root bone of the upper body
    std::vector<engine::AnimationClip> animationFile{engine::AnimationClip{}};

    void start() override;

    static void describe(engine::TypeInfo<UpperBodyAnimationMixC>& t);
};

class SetAnimationSpeedC : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> model;
    std::vector<engine::AnimationClip> animations{engine::AnimationClip{}};
    float speed = 1.5f;  // 1 is normal speed

    void start() override;

    static void describe(engine::TypeInfo<SetAnimationSpeedC>& t);
};

}  // namespace outrider
