#pragma once
// A clip of the legacy Animation component: an asset (assets/anim/clips/<name>.json with
// "length" and "loop", named {"asset": "anim/clips/walk"} in scenes) held by value. Its name is
// the asset's name, empty when none is assigned, and is also the name of the state that plays
// it on an Animation. There are no keys: only what the component needs to keep time.
//
// Content rule: a clip's length is above 0.
#include <string>

#include "platform/core/type_registry.h"

namespace engine {

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = true;  // false: the clip stops when it reaches its length

    bool assigned() const { return !name.empty(); }
    friend bool operator==(const AnimationClip&, const AnimationClip&) = default;
    static void describe(TypeInfo<AnimationClip>& t);
};

}  // namespace engine
