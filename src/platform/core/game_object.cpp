/*
 * Holds the out-of-line parts of game objects, components, behaviours and collisions. Changes are
 * stored here first and then reported to the engine, which reacts to the new state. Components
 * reach the engine through their owner, so the calls that forward to it need an attached
 * component.
 */
#include "platform/core/game_object.h"

#include "platform/core/behaviour.h"
#include "platform/core/collider.h"
#include "platform/core/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

// Wires the transform by hand instead of through `attach`, so the engine is not notified about an
// object that is in no scene yet.
std::unique_ptr<GameObject> GameObject::withTransform(Engine& engine, std::string name) {
    auto o = std::unique_ptr<GameObject>(new GameObject(engine, std::move(name)));
    auto transform = std::make_unique<Transform>();
    // The raw pointer stays good after the move below: only ownership passes to the list, the
    // transform itself stays put.
    o->transform_ = transform.get();
    transform->owner_ = o.get();
    transform->type_ = &typeOf<Transform>();
    o->components_.push_back(std::move(transform));
    return o;
}

void GameObject::setTag(std::string tag) {
    if (tag_ == tag) return;
    tag_ = std::move(tag);
    engine_->structureChanged();
}

// Changes only this object's own switch; `activeInHierarchy_` is not written here.
void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->hierarchyChanged(*this);
}

void GameObject::attach(std::unique_ptr<Component> component, const TypeDesc& type) {
    component->owner_ = this;
    component->type_ = &type;
    // Taken before the move, which leaves `component` null.
    Component& c = *component;
    components_.push_back(std::move(component));
    engine_->structureChanged();
    // On an inactive object the behaviour is stored but not synced here.
    if (type.isBehaviour() && activeInHierarchy_)
        engine_->syncBehaviour(static_cast<Behaviour&>(c));
}

// Compares description addresses, so only a component of exactly this type matches; with several,
// the first added wins.
Component* GameObject::getComponent(const TypeDesc& type) const {
    for (const auto& c : components_)
        if (&c->type() == &type && !c->removalPending_) return c.get();
    return nullptr;
}

Engine& Component::engine() const {
    return owner_->engine();
}
const std::string& Component::name() const {
    return owner_->name();
}
const std::string& Component::tag() const {
    return owner_->tag();
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    engine().structureChanged();
    engine().syncBehaviour(*this);
}

RoutineId Behaviour::startRoutine(Routine routine) {
    return engine().scheduler().start(*this, std::move(routine));
}
void Behaviour::stopRoutine(RoutineId id) {
    engine().scheduler().stop(*this, id);
}
void Behaviour::stopAllRoutines() {
    engine().scheduler().stopAll(*this);
}

void Behaviour::invoke(std::string_view method, float delay) {
    // Shares the name and argument checks of `invokeRepeating` by passing a repeat rate of 0.
    invokeRepeating(method, delay, 0);
}

void Behaviour::invokeRepeating(std::string_view method, float delay, float repeatRate) {
    const MethodDesc* m = type().method(method);
    if (!m) {
        engine().reportError(this, "invoke",
                             "there is no method named '" + std::string(method) + "'");
        return;
    }
    if (m->argumentKind != 0) {
        engine().reportError(
            this, "invoke",
            "'" + std::string(method) + "' takes an argument and cannot be scheduled");
        return;
    }
    engine().scheduler().invoke(*this, *m, delay, repeatRate);
}

bool Behaviour::isInvoking(std::string_view method) const {
    return engine().scheduler().isInvoking(*this, method);
}
void Behaviour::cancelInvoke(std::string_view method) {
    // An empty name is how the overload below asks for every invoke to be cancelled, so here it
    // must do nothing.
    if (!method.empty()) engine().scheduler().cancelInvokes(*this, method);
}
void Behaviour::cancelInvoke() {
    engine().scheduler().cancelInvokes(*this, {});
}

void Collider::describe(TypeInfo<Collider>& t) {
    t.name("Collider").field("isTrigger", &Collider::isTrigger);
}

GameObject* Collision::gameObject() const {
    // Null once the collider has been removed, so callers must check the result.
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

}  // namespace engine
