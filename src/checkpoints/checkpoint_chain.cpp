/*
 * Passes play along a route whose links are children of one container. Both link components
 * forward ActivateNext to advanceChain, which relies on the finished link being child 0 and its
 * successor child 1; once the old link is destroyed, the successor moves into slot 0. ArrowPointer
 * works apart from this and finds its target by tag alone.
 */
#include "checkpoints/checkpoint_chain.h"

#include "mission/level_manager.h"
#include "platform/core/engine.h"

namespace outrider {

namespace {

// The LevelManager on the object tagged "GameManager"; the scene usually puts none there,
// and the links never use it.
LevelManager* levelManagerOnGameManager(engine::Engine& e) {
    engine::GameObject* gm = e.findWithTag("GameManager");
    return gm ? gm->getComponent<LevelManager>() : nullptr;
}

}  // namespace

// ---- the chain ----

bool advanceChain(engine::GameObject& link) {
    engine::Transform* parent = link.transform().parent();
    if (!parent || parent->childCount() < 2) return false;
    // Index 1 is the successor only while link is child 0, so a later link must not advance early.
    // With children A, B and C, A wakes B and is destroyed; B then sits at index 0 and C at index
    // 1.
    parent->child(1)->gameObject().setActive(true);
    link.engine().destroy(link);
    return true;
}

engine::GameObject* activeLink(engine::GameObject& container) {
    if (container.transform().childCount() == 0) return nullptr;
    return &container.transform().child(0)->gameObject();
}

// ---- SimpleCheckpoint ----

void SimpleCheckpoint::describe(engine::TypeInfo<SimpleCheckpoint>& t) {
    t.name("SimpleCheckpoint")
        .field("triggerType", &SimpleCheckpoint::triggerType)
        .field("LM", &SimpleCheckpoint::LM)
        .method("ActivateNext", &SimpleCheckpoint::ActivateNext);
}

void SimpleCheckpoint::start() {
    LM = levelManagerOnGameManager(engine());
}

void SimpleCheckpoint::ActivateNext() {
    advanceChain(gameObject());
}

// ---- ObjectiveComplete ----

void ObjectiveComplete::describe(engine::TypeInfo<ObjectiveComplete>& t) {
    t.name("ObjectiveComplete")
        .field("ObjectiveName", &ObjectiveComplete::ObjectiveName)
        .field("triggerType", &ObjectiveComplete::triggerType)
        .method("ActivateNext", &ObjectiveComplete::ActivateNext);
}

void ObjectiveComplete::start() {
    LM = levelManagerOnGameManager(engine());
}

void ObjectiveComplete::ActivateNext() {
    advanceChain(gameObject());
}

// ---- ArrowPointer ----

void ArrowPointer::describe(engine::TypeInfo<ArrowPointer>& t) {
    t.name("ArrowPointer");
}

void ArrowPointer::update() {
    // Looked up afresh on each update, because the tagged object changes as links replace one
    // another.
    const engine::GameObject* target = engine().findWithTag("CP");
    if (!target) return;
    transform().lookAt(target->transform().position(), {0.f, 1.f, 0.f});
}

}  // namespace outrider
