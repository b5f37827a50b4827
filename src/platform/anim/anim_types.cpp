/*
 * Registers the animation records and components, either with a registry the caller passes in or,
 * through the overload without arguments, with the shared global one.
 */
#include "platform/anim/anim_types.h"

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"

namespace engine {

void registerAnimationTypes(TypeRegistry& registry) {
    registry.add<AnimatorParameter>();
    registry.add<AnimatorLayer>();
    registry.add<AnimatorController>();
    registry.add<Animator>();
    registry.add<AnimationClip>();
    registry.add<Animation>();
}

void registerAnimationTypes() {
    registerAnimationTypes(TypeRegistry::global());
}

}  // namespace engine
