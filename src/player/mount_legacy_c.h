#pragma once
// MountLegacyC: the legacy clip set of a mount of the action-RPG toolkit. Its mount
// controller cross-fades the mount model between the idle clip (standing) and the moving clip
// (moving), plays the get-on and get-off clips, and stops the riding clip when the rider gets
// off. A plain record, held by the mount controller as scene data.
#include "platform/anim/animation_clip.h"
#include "platform/core/type_info.h"

namespace outrider {

struct MountLegacyC {
    engine::AnimationClip idleAnimation;
    engine::AnimationClip movingAnimation;
    engine::AnimationClip getOnAnimation;
    engine::AnimationClip getOffAnimation;
    engine::AnimationClip ridingAnimation;

    friend bool operator==(const MountLegacyC&, const MountLegacyC&) = default;
    static void describe(engine::TypeInfo<MountLegacyC>& t);
};

}  // namespace outrider
