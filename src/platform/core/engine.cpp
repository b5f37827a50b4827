/*
 * Drives the world frame by frame: runs behaviour hooks in a fixed order, wakes and enables
 * behaviours as their objects change, delivers messages and contacts, and answers lookups by tag,
 * name and path. An activity change goes through the sync functions, which queue a newly live
 * behaviour for `start`; only after that does it enter the pass lists that the frame walks. Hooks
 * may add or switch off objects while a loop is running, so the loops around them go by index or
 * object id and check state again afterwards.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <exception>

namespace engine {

Engine::Engine(EngineConfig config)
    : random_(config.seed), scheduler_(*this, time_), scenes_(log_, *this) {
    log_.setMaxKeptLines(config.maxKeptLogLines);
    // The scheduler names an object by slot and generation, not by pointer, so a removal that
    // comes due after the object has gone resolves to null and does nothing.
    scheduler_.setRemovalHandler([this](std::uint32_t slot, std::uint32_t generation) {
        if (auto* o = dynamic_cast<GameObject*>(objectdb::resolve({slot, generation}))) destroy(*o);
    });
}

// Loads are cancelled first, then services are told to shut down while the objects they may refer
// to still exist.
Engine::~Engine() {
    scenes_.cancelAll();
    for (auto& [type, s] : services_) s->shutdown(*this);
    // Objects go first, with their hooks, while the services they use still exist.
    while (!sceneRoots_.empty() || !keptRoots_.empty() || !templateRoots_.empty()) {
        // The list is chosen afresh each round because the hooks run by a removal can change any
        // of the three. Scene roots go first, then kept ones, then templates.
        auto& roots = !sceneRoots_.empty()  ? sceneRoots_
                      : !keptRoots_.empty() ? keptRoots_
                                            : templateRoots_;
        removeNow(*roots.back());
    }
    // Objects are freed before the services. Those are then popped from the back, so the last one
    // added is destroyed first.
    objects_.clear();
    while (!services_.empty()) services_.pop_back();
}

// The order of adding is also the order in which services are called in each phase of the frame. A
// second service of the same type throws and leaves the list as it was.
void Engine::addService(TypeKey type, std::unique_ptr<Service> service) {
    for (auto& [t, s] : services_)
        if (t == type)
            throw EngineError(std::string("service ") + type.name() + " was added twice");
    services_.emplace_back(type, std::move(service));
}

// Gives a line such as "error in Door.update on 'Gate': reason". With a null `where` the type and
// object name are left out: "error in update: reason".
void Engine::reportError(const Component* where, std::string_view operation,
                         std::string_view what) {
    std::string line = "error in ";
    if (where) {
        line += where->type().name();
        line += '.';
    }
    line += operation;
    if (where) line += " on '" + where->name() + "'";
    line += ": ";
    line += what;
    log_.error(line);
}

// ---- the frame ----

template <class Hook>
void Engine::runPass(Pass pass, const char* hookName, Hook&& hook) {
    // Holes are closed only when no run of this pass is under way, because compacting moves
    // entries and an outer loop would then skip some or call them twice.
    if (passDepth_[pass] == 0 && passHoles_[pass] != 0) compactPass(pass);
    ++passDepth_[pass];
    auto& list = passes_[pass];
    // Behaviours listed during the pass wait for the next one; the list may grow meanwhile.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Behaviour* b = list[i]) guarded(*b, hookName, hook);
    --passDepth_[pass];
}

// Closes the holes in place, keeping the order: [A, null, B] becomes [A, B] and B's slot goes from
// 2 to 1. Slots must follow the entries, since `unlistBehaviour` uses them to find what to clear.
void Engine::compactPass(Pass pass) {
    auto& list = passes_[pass];
    std::size_t out = 0;
    for (Behaviour* b : list) {
        if (!b) continue;
        b->passSlot_[pass] = static_cast<std::int32_t>(out);
        list[out++] = b;
    }
    list.resize(out);
    passHoles_[pass] = 0;
}

// Fixed steps (possibly none) come before `runStarts`, so a behaviour that starts in this frame
// gets its `update` now but its first `fixedUpdate` in a later frame. Removals are flushed before
// the scene switch, so objects already on their way out are dealt with first.
void Engine::runFrame(double unscaledSeconds) {
    const int fixedSteps = time_.beginFrame(unscaledSeconds);
    scenes_.sampleProgress();
    for (auto& [t, s] : services_) s->beginFrame(*this);
    for (auto& [t, s] : services_) s->uiEvents(*this);
    for (int i = 0; i < fixedSteps; ++i) {
        time_.beginFixedStep();
        runPass(kFixed, "fixedUpdate", [](Behaviour& b) { b.fixedUpdate(); });
        for (auto& [t, s] : services_) s->fixedStep(*this);
        scheduler_.afterFixedStep();
        time_.endFixedStep();
    }
    runStarts();
    runPass(kUpdate, "update", [](Behaviour& b) { b.update(); });
    for (auto& [t, s] : services_) s->afterUpdate(*this);
    scheduler_.runDue();
    runPass(kLate, "lateUpdate", [](Behaviour& b) { b.lateUpdate(); });
    for (auto& [t, s] : services_) s->afterLateUpdate(*this);
    scheduler_.runEndOfFrame();
    flushRemovals();
    switchScene();
    for (auto& [t, s] : services_) s->endFrame(*this);
}

// A `maxFrames` of 0 means no limit. `quit_` is looked at between frames, so the frame that asks
// to quit still runs to its end.
void Engine::run(FrameClock& clock, std::uint64_t maxFrames) {
    for (std::uint64_t frame = 0; !quit_ && (maxFrames == 0 || frame < maxFrames); ++frame)
        runFrame(clock.nextFrame());
}

void Engine::runGuiPass(Gui& gui) {
    runPass(kGui, "onGUI", [&gui](Behaviour& b) { b.onGUI(gui); });
}

void Engine::runStarts() {
    // Behaviours that become live inside a `start` start in the same phase.
    while (!pendingStart_.empty()) {
        // Swapping leaves `pendingStart_` empty for behaviours queued by the hooks below, which
        // the next round picks up, and reuses the storage of both vectors.
        startScratch_.clear();
        startScratch_.swap(pendingStart_);
        for (const Ref<Behaviour>& r : startScratch_) {
            Behaviour* b = r.get();
            // An entry may be gone, switched off again or queued twice. One that is not live is
            // simply dropped: `syncBehaviour` queues it again when it next becomes live.
            if (!b || !b->live_ || b->started_) continue;
            // Set before the hook, so that a `start` that disables and re-enables its own
            // behaviour does not queue it a second time.
            b->started_ = true;
            guarded(*b, "start", [](Behaviour& x) { x.start(); });
            if (b->live_) listBehaviour(*b);
        }
    }
}

// ---- activation ----

void Engine::listBehaviour(Behaviour& b) {
    // Bit p of the mask stands for pass p, so a mask of 0b101 lists the behaviour in passes 0 and
    // 2 only. A slot of 0 or more means it is already listed, which makes a repeated call
    // harmless.
    const std::uint32_t hooks = b.type().hooks();
    for (int p = 0; p < kPassCount; ++p) {
        if (!(hooks & (1u << p)) || b.passSlot_[p] >= 0) continue;
        b.passSlot_[p] = static_cast<std::int32_t>(passes_[p].size());
        passes_[p].push_back(&b);
    }
}

void Engine::unlistBehaviour(Behaviour& b) {
    for (int p = 0; p < kPassCount; ++p) {
        if (b.passSlot_[p] < 0) continue;
        // A null is left instead of erasing, so the slots of the other behaviours and the index of
        // a running pass stay right; `runPass` skips it.
        passes_[p][static_cast<std::size_t>(b.passSlot_[p])] = nullptr;
        ++passHoles_[p];
        b.passSlot_[p] = -1;
    }
}

// Brings a behaviour in line with its switches and its object's activity. It can be re-entered
// from the hooks it calls, so each flag is set before its hook and nothing is woken or enabled
// twice.
void Engine::syncBehaviour(Behaviour& b) {
    structureChanged();
    GameObject& o = b.gameObject();
    if (b.destroyed_) return;
    if (wakeBatch_ > 0) {
        // During a batch only the object's id is noted; `endWakeBatch` syncs it later.
        batchWake_.push_back(o.id());
        return;
    }
    if (o.activeInHierarchy() && !b.awoken_) {
        b.awoken_ = true;
        guarded(b, "awake", [](Behaviour& x) { x.awake(); });
    }
    // Read again because `awake` may have deactivated the object or disabled the behaviour.
    const bool active = o.activeInHierarchy();
    const bool shouldLive = active && b.enabled_ && b.awoken_ && !b.destroyed_;
    if (shouldLive && !b.live_) {
        b.live_ = true;
        guarded(b, "onEnable", [](Behaviour& x) { x.onEnable(); });
        // `onEnable` may have switched it off again. One that has started before goes straight
        // back to the pass lists; a new one waits for `runStarts`.
        if (b.live_) {
            if (b.started_)
                listBehaviour(b);
            else
                pendingStart_.emplace_back(&b);
        }
    } else if (!shouldLive) {
        stopLiving(b);
    }
    // Tests the object, not `live_`: disabling the behaviour alone leaves its routines running.
    if (!o.activeInHierarchy() && !b.routines_.empty()) scheduler_.stopAll(b);
}

void Engine::syncObject(GameObject& o) {
    // By index: hooks may add components (which sync themselves) but never free any here.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.type().isBehaviour()) syncBehaviour(static_cast<Behaviour&>(c));
    }
}

void Engine::hierarchyChanged(GameObject& root) {
    structureChanged();
    // Parents come before their children here. Ids are kept because a hook may remove an object
    // further down the list.
    std::vector<ObjectId> changed;
    const Transform* parent = root.transform().parent();
    const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
    // Work out the new flags for the whole subtree first, then call the hooks in order.
    auto refresh = [&](auto& self, GameObject& o, bool above) -> void {
        const bool now = above && o.activeSelf_;
        // An object whose own switch is on under an inactive parent stays inactive, so it is not
        // listed and gets no hooks.
        if (now != o.activeInHierarchy_) {
            o.activeInHierarchy_ = now;
            changed.push_back(o.id());
        }
        for (Transform* c : o.transform_->children_) self(self, c->gameObject(), now);
    };
    refresh(refresh, root, parentActive);
    // The flags are already up to date at this point; only the hooks wait. The root is enough, as
    // `endWakeBatch` walks everything below it.
    if (wakeBatch_ > 0) {
        if (!changed.empty()) batchWake_.push_back(root.id());
        return;
    }
    for (ObjectId id : changed)
        if (auto* o = static_cast<GameObject*>(objectdb::resolve(id))) syncObject(*o);
}

void Engine::endWakeBatch() {
    // Batches nest, and only the end of the outermost one runs the hooks. A call with no batch
    // open does nothing.
    if (wakeBatch_ == 0 || --wakeBatch_ > 0) return;
    std::vector<ObjectId> roots;
    roots.swap(batchWake_);
    for (ObjectId id : roots) {
        auto* root = static_cast<GameObject*>(objectdb::resolve(id));
        if (!root) continue;
        // The walk finishes before any hook runs, so hooks are free to change the tree. An object
        // reached from two noted roots is synced twice, and the second time finds nothing left to
        // do.
        std::vector<ObjectId> order;
        root->visitHierarchy(true, [&](const GameObject& o) {
            order.push_back(o.id());
            return true;
        });
        for (ObjectId oid : order)
            if (auto* o = static_cast<GameObject*>(objectdb::resolve(oid))) syncObject(*o);
    }
}

// ---- messages and contacts ----

bool Engine::sendMessage(GameObject& target, std::string_view method, const Value& argument,
                         SendOptions options) {
    // Every component that has the method is called, disabled behaviours included. A call that
    // fails still counts as received, so it logs its own error and not a missing receiver; an
    // inactive target receives nothing.
    bool received = false;
    if (target.activeInHierarchy()) {
        for (std::size_t i = 0; i < target.components_.size(); ++i) {
            Component& c = *target.components_[i];
            const MethodDesc* m = c.type().method(method);
            if (!m) continue;
            received = true;
            std::string error;
            try {
                if (!m->call(c, argument, error)) reportError(&c, method, error);
            } catch (const std::exception& e) {
                reportError(&c, method, e.what());
            }
        }
    }
    if (!received && options == SendOptions::RequireReceiver)
        log_.error("SendMessage " + std::string(method) + " has no receiver on '" + target.name() +
                   "'");
    return received;
}

// Calls `hook` on every behaviour of `o` that hears contacts: the object must be active, and a
// behaviour whose onDestroy has run hears nothing more. Disabled behaviours do hear them.
template <class Hook>
void Engine::deliverContact(GameObject& o, const char* hookName, Hook&& hook) {
    if (!o.activeInHierarchy()) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.type().isBehaviour() && !static_cast<Behaviour&>(c).destroyed_)
            guarded(static_cast<Behaviour&>(c), hookName, hook);
    }
}

void Engine::dispatchTrigger(TriggerPhase phase, Collider& trigger, Collider& other) {
    // Indexed by the phase's value, so the order must match `TriggerPhase`.
    static constexpr const char* names[] = {"onTriggerEnter", "onTriggerStay", "onTriggerExit"};
    auto deliver = [&](GameObject& o, Collider& argument) {
        const Ref<Collider> arg(argument);  // an earlier hook may have removed it
        deliverContact(o, names[static_cast<int>(phase)], [&](Behaviour& b) {
            if (!arg) return;
            switch (phase) {
                case TriggerPhase::Enter:
                    b.onTriggerEnter(*arg);
                    break;
                case TriggerPhase::Stay:
                    b.onTriggerStay(*arg);
                    break;
                case TriggerPhase::Exit:
                    b.onTriggerExit(*arg);
                    break;
            }
        });
    };
    deliver(trigger.gameObject(), other);
    deliver(other.gameObject(), trigger);
}

void Engine::dispatchCollision(Collider& a, Collider& b, const Collision& forA,
                               const Collision& forB) {
    auto deliver = [&](GameObject& o, const Collision& what) {
        // The hook takes a non-const reference, so the behaviours of one object share this copy
        // and the caller's data stays unchanged.
        Collision copy = what;
        deliverContact(o, "onCollisionEnter", [&](Behaviour& x) { x.onCollisionEnter(copy); });
    };
    deliver(a.gameObject(), forA);
    deliver(b.gameObject(), forB);
}

// ---- finding ----

// Behaviours ask for tagged objects every frame (the player, the camera, the active
// checkpoint); the answers are kept until something changes that could change them, so that
// a steady frame does not search the whole tree. Every change that could (an object freed
// among them) bumps the structure version, so a kept pointer is never a dangling one.
Engine::TagAnswers& Engine::currentTagAnswers() const {
    const std::uint64_t version = structureVersion();
    if (tagAnswers_.version != version) {
        tagAnswers_.first.clear();
        tagAnswers_.all.clear();
        tagAnswers_.version = version;
    }
    return tagAnswers_;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    TagAnswers& answers = currentTagAnswers();
    if (auto it = answers.first.find(tag); it != answers.first.end()) return it->second;
    GameObject* found = nullptr;
    visitAll([&](GameObject& o) {
        if (o.activeInHierarchy() && o.compareTag(tag)) found = &o;
        return found == nullptr;
    });
    // A null answer is kept too, so asking for a tag that nobody has costs one search per
    // structure version, not one per call.
    answers.first.emplace(std::string(tag), found);
    return found;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    TagAnswers& answers = currentTagAnswers();
    if (auto it = answers.all.find(tag); it != answers.all.end()) return it->second;
    std::vector<GameObject*> out;
    visitAll([&](GameObject& o) {
        if (o.activeInHierarchy() && o.compareTag(tag)) out.push_back(&o);
        return true;
    });
    // The caller gets a vector of its own, so changing it does not disturb the kept answer.
    answers.all.emplace(std::string(tag), out);
    return out;
}

GameObject* Engine::find(std::string_view name) const {
    GameObject* found = nullptr;
    visitAll([&](GameObject& o) {
        if (o.activeInHierarchy() && o.name() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

GameObject* Engine::findByPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // "Level/Door/Handle" splits into "Level" and "Door/Handle". Without a slash the rest must be
    // set empty by hand, because npos + 1 wraps to 0 and would give the whole path again.
    const std::string_view below =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Scene roots are tried before kept ones, and a root of the right name that lacks the rest of
    // the path does not end the search. Unlike `find`, this does not ask whether the root is
    // active.
    for (const auto* roots : {&sceneRoots_, &keptRoots_}) {
        for (GameObject* root : *roots) {
            if (root->removalPending() || root->name() != rootName) continue;
            if (below.empty()) return root;
            if (Transform* t = root->transform().find(below)) return &t->gameObject();
        }
    }
    return nullptr;
}

}  // namespace engine
