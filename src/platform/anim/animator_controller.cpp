/*
 * Looks up layers, states and parameters by name and checks a controller's content. The lookups
 * share indexOf, whose first-match result also serves the checks: a named item that is not found
 * at its own position has an earlier twin. The describe functions register the fields, and the
 * controller's adds a rule that walks layers and parameters and reports each problem with its
 * path.
 */
#include "platform/anim/animator_controller.h"

namespace engine {

namespace {

// The callers' nameOf returns a reference, so no string is copied per comparison.
template <class List, class Name>
int indexOf(const List& items, std::string_view wanted, Name&& nameOf) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (nameOf(items[i]) == wanted) return static_cast<int>(i);
    return -1;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The path in at looks like layers/0, so a problem with that layer's third state is reported at
// layers/0/states/2.
void checkLayer(const AnimatorLayer& layer, const std::string& at, RuleReport& report) {
    const std::string label = "layer '" + layer.name + "'";
    if (layer.states.empty()) {
        report.problem(at + "/states", label + " has no states");
        // Going on would let a given default state add a second problem with the same cause.
        return;
    }
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        const std::string& state = layer.states[i];
        const std::string where = at + "/states/" + std::to_string(i);
        // The empty test comes first, so two unnamed states are reported as nameless, not as
        // duplicates. For idle, walk, idle the entry at 2 is looked up as 0 and reported; the one
        // at 0 is not.
        if (state.empty())
            report.problem(where, "a state needs a name");
        else if (layer.stateIndex(state) != static_cast<int>(i))
            report.problem(where, "state '" + state + "' is given twice in " + label);
    }
    if (!layer.defaultState.empty() && layer.stateIndex(layer.defaultState) < 0)
        report.problem(at + "/defaultState", "default state '" + layer.defaultState +
                                                 "' is not a state of " + label + " (" +
                                                 joined(layer.states) + ")");
}

}  // namespace

void AnimatorParameter::describe(TypeInfo<AnimatorParameter>& t) {
    t.name("AnimatorParameter")
        .field("name", &AnimatorParameter::name)
        .field("defaultValue", &AnimatorParameter::defaultValue);
}

int AnimatorLayer::stateIndex(std::string_view state) const {
    return indexOf(states, state, [](const std::string& s) -> const std::string& { return s; });
}

int AnimatorLayer::initialState() const {
    if (states.empty()) return -1;
    // An empty default skips the lookup, which could otherwise match a nameless state. An unknown
    // default falls back to index 0, so -1 is left to mean a layer without states.
    const int given = defaultState.empty() ? -1 : stateIndex(defaultState);
    return given < 0 ? 0 : given;
}

void AnimatorLayer::describe(TypeInfo<AnimatorLayer>& t) {
    t.name("AnimatorLayer")
        .field("name", &AnimatorLayer::name)
        .field("states", &AnimatorLayer::states)
        .field("defaultState", &AnimatorLayer::defaultState);
}

int AnimatorController::layerIndex(std::string_view layer) const {
    return indexOf(layers, layer,
                   [](const AnimatorLayer& l) -> const std::string& { return l.name; });
}

int AnimatorController::parameterIndex(std::string_view parameter) const {
    return indexOf(parameters, parameter,
                   [](const AnimatorParameter& p) -> const std::string& { return p.name; });
}

void AnimatorController::describe(TypeInfo<AnimatorController>& t) {
    t.name("AnimatorController")
        .field("name", &AnimatorController::name)
        .field("layers", &AnimatorController::layers)
        .field("parameters", &AnimatorController::parameters)
        .rule([](const AnimatorController& c, RuleReport& report) {
            for (std::size_t i = 0; i < c.layers.size(); ++i)
                checkLayer(c.layers[i], "layers/" + std::to_string(i), report);
            for (std::size_t i = 0; i < c.parameters.size(); ++i) {
                const std::string& parameter = c.parameters[i].name;
                // The path uses the index because the name may be empty or shared.
                const std::string where = "parameters/" + std::to_string(i);
                if (parameter.empty())
                    report.problem(where, "a parameter needs a name");
                else if (c.parameterIndex(parameter) != static_cast<int>(i))
                    report.problem(where, "parameter '" + parameter + "' is given twice");
            }
        });
}

}  // namespace engine
