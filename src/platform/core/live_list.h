#pragma once
// The live components of one type in one engine, in the order they went live: for what reads
// them every frame (the camera the scene is seen through, the minimap's markers, a rider
// looking for a mount) instead of searching the scene. The list is a record of the engine;
// a component holds a `LiveListing` of its type, joins in onEnable and leaves in onDisable and
// in its destructor. A component that never went live (one of a scene built on the loader's
// thread) never touches the engine.
#include <algorithm>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

template <class T>
class LiveListing {
public:
    // The live ones of `engine`; empty when none has gone live there.
    static const std::vector<T*>& of(const Engine& engine) {
        static const std::vector<T*> kNone;
        const List* list = engine.findRecord<List>();
        return list ? list->items : kNone;
    }

    void join(T& self) {
        if (listed_) return;
        self.engine().template record<List>().items.push_back(&self);
        listed_ = true;
    }
    void leave(T& self) {
        if (!listed_) return;
        auto& items = self.engine().template record<List>().items;
        items.erase(std::remove(items.begin(), items.end(), &self), items.end());
        listed_ = false;
    }

private:
    struct List {
        std::vector<T*> items;
    };
    bool listed_ = false;
};

}  // namespace engine
