/*
 * Runs each controller layer as a current state plus an optional fade target, both held as indices
 * into the layer's state list. Requests pass through target, which checks layer and state before
 * anything is written, and then stamp the frame; update advances the clocks and completes fades.
 * Layers are reached through run, which calls sync first, so the run data is rebuilt when the
 * controller field was swapped. Queries need this too, which is why sync and reset are const and
 * work on mutable members.
 */
#include "platform/anim/animator.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {

namespace {

// Returned by reference for a missing layer or state, so it has to outlive the call.
const std::string kNone;

// Float sums of frame times fall a hair short of the fade length they add up to.
constexpr float kFadeSlack = 1e-5f;

std::string counted(std::size_t n, const char* one) {
    return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

}  // namespace

void Animator::describe(TypeInfo<Animator>& t) {
    t.name("Animator").field("controller", &Animator::controller).field("speed", &Animator::speed);
}

// Compares the name and the counts, not the contents: renaming a state inside the same controller
// causes no reset here, while setController resets regardless.
void Animator::sync() const {
    if (synced_ && controller.name == syncedName_ && controller.layers.size() == layers_.size() &&
        controller.parameters.size() == syncedParameters_)
        return;
    reset();
}

// Drops running fades and parameter values that were set. values_ follows the order of
// controller.parameters, so an index from parameterIndex fits both lists.
void Animator::reset() const {
    layers_.assign(controller.layers.size(), LayerRun{});
    for (std::size_t i = 0; i < layers_.size(); ++i)
        layers_[i].current = controller.layers[i].initialState();
    values_.clear();
    for (const AnimatorParameter& p : controller.parameters) values_.push_back(p.defaultValue);
    syncedName_ = controller.name;
    syncedParameters_ = controller.parameters.size();
    synced_ = true;
}

void Animator::setController(const AnimatorController& c) {
    controller = c;
    unknownParameters_.clear();
    reset();
}

void Animator::awake() {
    sync();  // a request made before the object first woke stands
}

const Animator::LayerRun* Animator::run(int layer) const {
    sync();
    // The negative test comes before the cast, which would turn -1 into a huge index. The pointer
    // returned below goes into layers_ and holds until the next reset.
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return nullptr;
    return &layers_[static_cast<std::size_t>(layer)];
}

// Expects a layer index that run has accepted; only the state index is checked, as -1 stands for
// no state or no fade.
const std::string& Animator::stateName(int layer, int state) const {
    const auto& states = controller.layers[static_cast<std::size_t>(layer)].states;
    if (state < 0 || static_cast<std::size_t>(state) >= states.size()) return kNone;
    return states[static_cast<std::size_t>(state)];
}

Animator::LayerRun* Animator::target(const char* operation, std::string_view state, int layer,
                                     int& stateIndex) {
    const LayerRun* found = run(layer);
    if (!found) {
        const std::string what =
            "no layer " + std::to_string(layer) + " for state '" + std::string(state) + "': ";
        engine().reportError(
            this, operation,
            what + (controller.assigned() ? "'" + controller.name + "' has " +
                                                counted(controller.layers.size(), "layer")
                                          : std::string("the animator has no controller")));
        return nullptr;
    }
    const AnimatorLayer& l = controller.layers[static_cast<std::size_t>(layer)];
    stateIndex = l.stateIndex(state);
    if (stateIndex < 0) {
        engine().reportError(this, operation,
                             "no state '" + std::string(state) + "' on layer " +
                                 std::to_string(layer) + " ('" + l.name + "') of '" +
                                 controller.name + "'");
        return nullptr;
    }
    return &layers_[static_cast<std::size_t>(layer)];
}

void Animator::play(std::string_view state, int layer) {
    int s = -1;
    LayerRun* l = target("play", state, layer, s);
    if (!l) return;
    *l = LayerRun{};
    l->current = s;
    // Makes update skip this layer if it runs later in this frame; otherwise the new state would
    // already gain one dt.
    l->requestFrame = engine().time().frameCount();
}

void Animator::crossFadeInFixedTime(std::string_view state, float seconds, int layer) {
    if (!(seconds > 0)) {  // NaN too
        play(state, layer);
        return;
    }
    int s = -1;
    LayerRun* l = target("crossFadeInFixedTime", state, layer, s);
    if (!l) return;
    // Returning before the frame stamp matters: a caller asking every frame would otherwise renew
    // requestFrame each time, and update could keep skipping the layer. While idle fades to walk,
    // asking for idle passes this test and starts a fade from idle to idle.
    if (l->next == s || (l->next < 0 && l->current == s)) return;
    l->next = s;
    l->nextTime = 0;
    l->fadeLength = seconds;
    l->fadeElapsed = 0;
    l->requestFrame = engine().time().frameCount();
}

void Animator::update() {
    sync();
    const float dt = engine().time().deltaTime() * std::max(speed, 0.f);
    const std::uint64_t frame = engine().time().frameCount();
    for (LayerRun& l : layers_) {
        if (l.requestFrame == frame) continue;
        l.time += dt;
        if (l.next < 0) continue;
        l.nextTime += dt;
        l.fadeElapsed += dt;
        // The slack scales with the length: a 0.3 s fade ends once about 0.299997 s have elapsed.
        if (l.fadeElapsed + kFadeSlack * l.fadeLength >= l.fadeLength) {
            l.current = l.next;
            // The target keeps the time it gathered, overshoot included: a 0.3 s fade in steps of
            // 0.2 s ends on the second update with time 0.4.
            l.time = l.nextTime;
            l.next = -1;
            l.nextTime = l.fadeLength = l.fadeElapsed = 0;
        }
    }
}

int Animator::parameter(const char* operation, std::string_view name) const {
    // Has to come before the lookup, so that the index found also fits values_.
    sync();
    const int i = controller.parameterIndex(name);
    if (i >= 0) return i;
    if (std::find(unknownParameters_.begin(), unknownParameters_.end(), name) ==
        unknownParameters_.end()) {
        unknownParameters_.emplace_back(name);
        engine().reportError(this, operation,
                             "no parameter '" + std::string(name) + "'" +
                                 (controller.assigned() ? " in '" + controller.name + "'"
                                                        : std::string(": no controller")));
    }
    return -1;
}

void Animator::setFloat(std::string_view name, float value) {
    const int i = parameter("setFloat", name);
    if (i >= 0) values_[static_cast<std::size_t>(i)] = value;
}

float Animator::getFloat(std::string_view name) const {
    const int i = parameter("getFloat", name);
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.f;
}

const std::string& Animator::currentState(int layer) const {
    const LayerRun* l = run(layer);
    return l ? stateName(layer, l->current) : kNone;
}

const std::string& Animator::nextState(int layer) const {
    const LayerRun* l = run(layer);
    return l ? stateName(layer, l->next) : kNone;
}

bool Animator::isInTransition(int layer) const {
    const LayerRun* l = run(layer);
    return l && l->next >= 0;
}

float Animator::transitionProgress(int layer) const {
    const LayerRun* l = run(layer);
    if (!l || l->next < 0) return 0;
    // crossFadeInFixedTime sets next only along with a length above 0, so this does not divide by
    // 0.
    return std::clamp(l->fadeElapsed / l->fadeLength, 0.f, 1.f);
}

float Animator::stateTime(int layer) const {
    const LayerRun* l = run(layer);
    return l ? l->time : 0.f;
}

int Animator::layerCount() const {
    return static_cast<int>(controller.layers.size());
}

int Animator::layerIndex(std::string_view name) const {
    return controller.layerIndex(name);
}

}  // namespace engine
