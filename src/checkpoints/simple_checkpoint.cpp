/*
 * Gives two components the same behaviour: a manager lookup at start, and a hand-over that passes
 * the component's own object to advanceChain. The hand-over does not read the stored manager, so a
 * missing one does not stop the chain.
 */
#include "checkpoints/simple_checkpoint.h"

#include "checkpoints/checkpoint_chain.h"
#include "mission/level_manager.h"
#include "platform/core/engine.h"

namespace outrider {

namespace {

// The LevelManager on the object tagged "GameManager"; the scene usually puts none there,
// and the links never use it.
LevelManager* levelManagerOnGameManager(engine::Engine& e) {
    engine::GameObject* gm = e.findWithTag("GameManager");
    // Null both when no object has the tag and when the tagged one has no LevelManager; LM is then
    // empty.
    return gm ? gm->getComponent<LevelManager>() : nullptr;
}

}  // namespace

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

void ObjectiveComplete::describe(engine::TypeInfo<ObjectiveComplete>& t) {
    // Unlike SimpleCheckpoint, LM is not registered as a field here.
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

}  // namespace outrider
