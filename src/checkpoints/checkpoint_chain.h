#pragma once
// Checkpoint chains: a container object whose children are the links of one route in play
// order. Only the first child is active; a finished link activates the container's second
// child and removes itself (at the end of the frame), so the active link is always the first
// child. The last link has no successor and stays.
//
// Every kind of link (checkpoints, bare chain links, teleporters) advances through here.
#include "platform/core/game_object.h"

namespace engine {
class Engine;
}

namespace outrider {

// Hands over to the successor of `link` in its chain: activates the parent's child at index 1
// and removes `link`. Returns false, changing nothing, when `link` is the last of its chain
// (its parent has fewer than two children) or has no parent.
bool advanceChain(engine::GameObject& link);

// The container's link that is in play: its first child while the chain still runs.
engine::GameObject* activeLink(engine::GameObject& container);

}  // namespace outrider
