#pragma once
// Bare chain links: SimpleCheckpoint and ObjectiveComplete sit in a checkpoint chain beside
// (or instead of) full checkpoints but react to no contact. Scene events (a button, an
// animation event, another component's message) call their `ActivateNext`, which hands the
// chain over to the next link exactly as a finished checkpoint does, without moving anyone.
#include <string>

#include "checkpoints/check_point_system.h"
#include "platform/core/behaviour.h"

namespace outrider {

class LevelManager;

class SimpleCheckpoint : public engine::Behaviour {
public:
    // Level content; nothing here reads it.
    TriggerType triggerType = TriggerType::Enter;
    // Runtime state: the LevelManager on the "GameManager"-tagged object, if it carries one.
    // Found at start for level content; no operation uses it.
    engine::Ref<LevelManager> LM;

    void start() override;
    // Activates the chain's next link and removes this one (at the end of the frame); the
    // last link of a chain stays.
    void ActivateNext();

    static void describe(engine::TypeInfo<SimpleCheckpoint>& t);
};

class ObjectiveComplete : public engine::Behaviour {
public:
    // Runtime state, found at start as for SimpleCheckpoint; no operation uses it.
    engine::Ref<LevelManager> LM;
    // Level content; nothing here reads them.
    std::string ObjectiveName;
    TriggerType triggerType = TriggerType::Enter;

    void start() override;
    void ActivateNext();

    static void describe(engine::TypeInfo<ObjectiveComplete>& t);
};

}  // namespace outrider
