#pragma once
// A behaviour that writes every hook it receives to a shared journal, for tests of the
// lifecycle and frame order.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace testworld {

using Journal = std::vector<std::string>;

class Recorder : public engine::Behaviour {
public:
    Journal* journal = nullptr;
    std::string label;

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onTriggerEnter(engine::Collider& c) override { note("enter " + c.name()); }
    void onTriggerStay(engine::Collider& c) override { note("stay " + c.name()); }
    void onTriggerExit(engine::Collider& c) override { note("exit " + c.name()); }
    void onCollisionEnter(engine::Collision& c) override {
        note("collision " + (c.gameObject() ? c.gameObject()->name() : std::string("?")));
    }

    void note(const std::string& what) {
        if (journal) journal->push_back(label.empty() ? what : label + ":" + what);
    }
};

// Adds a recorder labelled `label` writing to `journal`. Adding wakes a behaviour at once on
// an active object, so the add goes inside a wake batch: the journal is set before awake.
inline Recorder& recordOn(engine::GameObject& o, Journal& journal, std::string label = {}) {
    o.engine().beginWakeBatch();
    auto& r = o.addComponent<Recorder>();
    r.journal = &journal;
    r.label = std::move(label);
    o.engine().endWakeBatch();
    return r;
}

}  // namespace testworld
