#pragma once
// An animator's controller: the layers of states an Animator switches between and the float
// parameters game code sets by name. A controller is an asset (assets/anim/<name>.json, named
// {"asset": "anim/rider"} in scenes) held by value, like an AudioClip: components copy it with
// their fields, and `name` is the asset's name, empty when none is assigned.
//
// Each layer is one independent state machine: it is always in exactly one of its states
// (the default state when it starts) and may be fading to another. An empty `defaultState`
// means the layer's first state. The content rules (checked by `outrider check`, and refused
// when an asset file is filled) are: a layer has at least one state, every state and
// parameter has a name, no two states of a layer and no two parameters share a name, and a
// default state that is given is one of its layer's states.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/type_registry.h"

namespace engine {

struct AnimatorParameter {
    std::string name;
    float defaultValue = 0;

    friend bool operator==(const AnimatorParameter&, const AnimatorParameter&) = default;
    static void describe(TypeInfo<AnimatorParameter>& t);
};

struct AnimatorLayer {
    std::string name;
    std::vector<std::string> states;
    std::string defaultState;  // empty: the first state

    // The state's index in `states`, or -1.
    int stateIndex(std::string_view state) const;
    // Where the layer starts: the default state when it is one of the states, else the first;
    // -1 for a layer without states.
    int initialState() const;

    friend bool operator==(const AnimatorLayer&, const AnimatorLayer&) = default;
    static void describe(TypeInfo<AnimatorLayer>& t);
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorLayer> layers;
    std::vector<AnimatorParameter> parameters;

    bool assigned() const { return !name.empty(); }
    // Indices by name, or -1.
    int layerIndex(std::string_view layer) const;
    int parameterIndex(std::string_view parameter) const;

    friend bool operator==(const AnimatorController&, const AnimatorController&) = default;
    static void describe(TypeInfo<AnimatorController>& t);
};

}  // namespace engine
