#pragma once
// Checkpoint chains: a container object whose children are the links of one route in play
// order. Only the first child is active; a finished link activates the container's second
// child and removes itself (at the end of the frame), so the active link is always the first
// child. The last link has no successor and stays.
//
// Every kind of link (checkpoints, the bare links below, teleporters) advances through
// advanceChain. The arrow over the player points at the active checkpoint.
#include <string>

#include "checkpoints/check_point_system.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace engine {
class Engine;
}

namespace outrider {

class LevelManager;

// Hands over to the successor of `link` in its chain: activates the parent's child at index 1
// and removes `link`. Returns false, changing nothing, when `link` is the last of its chain
// (its parent has fewer than two children) or has no parent.
bool advanceChain(engine::GameObject& link);

// The container's link that is in play: its first child while the chain still runs.
engine::GameObject* activeLink(engine::GameObject& container);

// Bare chain links: SimpleCheckpoint and ObjectiveComplete sit in a checkpoint chain beside
// (or instead of) full checkpoints but react to no contact. Scene events (a button, an
// animation event, another component's message) call their `ActivateNext`, which hands the
// chain over to the next link exactly as a finished checkpoint does, without moving anyone.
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

// ArrowPointer: the direction arrow over the player. Every frame it turns its object so that
// its forward axis points at the active checkpoint (the active object tagged "CP", which every
// checkpoint gives itself when it starts), world up kept up. With no such object it keeps the
// rotation it has.
class ArrowPointer : public engine::Behaviour {
public:
    void update() override;

    static void describe(engine::TypeInfo<ArrowPointer>& t);
};

}  // namespace outrider
