#pragma once
// Two set-ups of a model's legacy Animation clips, made once when they start, addressing the
// clips' states by the clips' names: UpperBodyAnimationMixC limits clips to the upper body,
// SetAnimationSpeedC sets their playback speed. Missing pieces never stop the game: each is a
// warning and the rest is still set up (the folder's README, "Small behaviours", has the
// cases).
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
