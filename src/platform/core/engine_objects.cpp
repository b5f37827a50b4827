// The Engine's object lifetime: creation, copies, removal and scene changes.
#include <algorithm>
#include <exception>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/detached_scene.h"
#include "platform/core/engine.h"

namespace engine {

GameObject& Engine::createObject(std::string name, Transform* parent) {
    auto owned = GameObject::withTransform(*this, std::move(name));
    GameObject& o = *owned;
    o.poolIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    adopt(o, parent);
    return o;
}

void Engine::adopt(GameObject& o, Transform* parent) {
    structureChanged();
    if (parent) {
        o.transform_->parent_ = parent;
        parent->children_.push_back(o.transform_);
        o.activeInHierarchy_ = o.activeSelf_ && parent->gameObject().activeInHierarchy_;
    } else {
        sceneRoots_.push_back(&o);
        o.activeInHierarchy_ = o.activeSelf_;
    }
}

std::vector<GameObject*>& Engine::rootsOf(const GameObject& root) {
    if (root.template_) return templateRoots_;
    return root.keptAcrossLoads_ ? keptRoots_ : sceneRoots_;
}

void Engine::detachFromParent(GameObject& o) {
    structureChanged();
    Transform& t = *o.transform_;
    if (t.parent_) {
        auto& c = t.parent_->children_;
        c.erase(std::find(c.begin(), c.end(), &t));
        t.parent_ = nullptr;
    } else {
        // From the back: the roots removed most are the newest (spawned copies, teardown).
        auto& roots = rootsOf(o);
        auto it = std::find(roots.rbegin(), roots.rend(), &o);
        if (it != roots.rend()) roots.erase(std::next(it).base());
    }
}

void Engine::keepAcrossLoads(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (&root != &object)
        log_.warning("keepAcrossLoads works on root objects; keeping '" + root.name() +
                     "', the root of '" + object.name() + "'");
    if (root.keptAcrossLoads_) return;
    structureChanged();
    auto it = std::find(sceneRoots_.begin(), sceneRoots_.end(), &root);
    if (it != sceneRoots_.end()) sceneRoots_.erase(it);
    root.keptAcrossLoads_ = true;
    keptRoots_.push_back(&root);
}

// ---- copies ----

GameObject& Engine::instantiate(const GameObject& original, Transform* parent) {
    return instantiate(original, original.transform().position(), original.transform().rotation(),
                       parent);
}

GameObject& Engine::instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                                Transform* parent) {
    std::unordered_map<ObjectId, ObjectId> remap;  // original object or component -> its copy
    std::vector<std::pair<const Component*, Component*>> copied;
    beginWakeBatch();
    auto copyTree = [&](auto& self, const GameObject& from, Transform* under) -> GameObject& {
        GameObject& to = createObject(from.name(), under);
        to.tag_ = from.tag_;
        to.activeSelf_ = from.activeSelf_;
        to.activeInHierarchy_ =
            to.activeSelf_ && (!under || under->gameObject().activeInHierarchy_);
        remap[from.id()] = to.id();
        Transform& ft = from.transform();
        to.transform_->localPosition_ = ft.localPosition_;
        to.transform_->localRotation_ = ft.localRotation_;
        to.transform_->localScale_ = ft.localScale_;
        remap[ft.id()] = to.transform_->id();
        for (const auto& c : from.components_) {
            if (c.get() == from.transform_ || c->removalPending_) continue;
            const TypeDesc& type = c->type();
            if (!type.isComponent()) {
                log_.error("instantiate: a " + type.name() + " on '" + from.name() +
                           "' cannot be copied (no factory)");
                continue;
            }
            Component& made = type.create(to);
            if (type.isBehaviour())
                static_cast<Behaviour&>(made).enabled_ = static_cast<const Behaviour&>(*c).enabled_;
            type.copyFields(type.self(const_cast<Component&>(*c)), type.self(made));
            remap[c->id()] = made.id();
            copied.emplace_back(c.get(), &made);
        }
        for (const Transform* child : ft.children_) self(self, child->gameObject(), to.transform_);
        return to;
    };
    GameObject& root = copyTree(copyTree, original, parent);
    root.name_ += "(Clone)";
    structureChanged();  // the copies' tags and switches were set after they were adopted
    // References into the original tree now point into the copy; others stay as they were.
    for (auto& [from, to] : copied) {
        to->type().visitRefs(to->type().self(*to), [&](ObjectId& id) {
            auto it = remap.find(id);
            if (it != remap.end()) id = it->second;
        });
    }
    root.transform_->setPosition(position);
    root.transform_->setRotation(rotation);
    batchWake_.push_back(root.id());
    endWakeBatch();
    return root;
}

// ---- removal ----

void Engine::destroy(GameObject& object, float delay) {
    if (delay > 0) {
        scheduler_.scheduleRemoval(delay, object.id().slot, object.id().generation);
        return;
    }
    if (object.removalPending_) return;
    structureChanged();
    object.removalPending_ = true;
    pendingRemoval_.push_back(object.id());
}

void Engine::destroy(Component& component) {
    if (&component == component.owner_->transform_) {
        reportError(&component, "destroy",
                    "a transform cannot be removed on its own; remove its object");
        return;
    }
    if (component.removalPending_) return;
    structureChanged();  // lookups by type skip it from now on
    component.removalPending_ = true;
    pendingRemoval_.push_back(component.id());
}

void Engine::flushRemovals() {
    // Removal hooks may ask for more removals; they go in the same flush.
    while (!pendingRemoval_.empty()) {
        removalScratch_.clear();
        removalScratch_.swap(pendingRemoval_);
        for (ObjectId id : removalScratch_) {
            Object* o = objectdb::resolve(id);
            if (auto* g = dynamic_cast<GameObject*>(o))
                removeNow(*g);
            else if (auto* c = dynamic_cast<Component*>(o))
                removeComponentNow(*c);
        }
    }
}

namespace {
template <class F>
void forEachBehaviour(GameObject& o, F&& f) {
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component& c = *o.components()[i];
        if (c.type().isBehaviour()) f(static_cast<Behaviour&>(c));
    }
}
}  // namespace

void Engine::removeNow(GameObject& root) {
    // Hooks run while the tree is still whole: first every onDisable, then every onDestroy,
    // parents before children. The tree is walked again afterwards, in case a hook put
    // something new under it.
    std::unordered_set<ObjectId> done;
    for (;;) {
        std::vector<GameObject*> tree;
        root.visitHierarchy(true, [&](GameObject& o) {
            if (done.insert(o.id()).second) tree.push_back(&o);
            return true;
        });
        if (tree.empty()) break;
        for (GameObject* o : tree) o->removalPending_ = true;
        for (GameObject* o : tree) forEachBehaviour(*o, [&](Behaviour& b) { stopLiving(b); });
        for (GameObject* o : tree) forEachBehaviour(*o, [&](Behaviour& b) { destroyBehaviour(b); });
    }
    std::vector<GameObject*> tree;
    root.visitHierarchy(true, [&](GameObject& o) {
        tree.push_back(&o);
        return true;
    });
    // onDestroy may have started something again; nothing outlives the object.
    for (GameObject* o : tree) forEachBehaviour(*o, [&](Behaviour& b) { silence(b); });
    for (GameObject* o : tree)
        for (const auto& c : o->components_)
            for (auto& [t, s] : services_) s->componentRemoving(*this, *c);
    detachFromParent(root);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) freeObject(**it);
}

void Engine::stopLiving(Behaviour& b) {
    if (!b.live_) return;
    b.live_ = false;
    unlistBehaviour(b);
    guarded(b, "onDisable", [](Behaviour& x) { x.onDisable(); });
}

void Engine::destroyBehaviour(Behaviour& b) {
    silence(b);
    if (!b.awoken_ || b.destroyed_) return;
    b.destroyed_ = true;
    guarded(b, "onDestroy", [](Behaviour& x) { x.onDestroy(); });
}

void Engine::silence(Behaviour& b) {
    if (b.live_) unlistBehaviour(b);
    b.live_ = false;
    scheduler_.stopAll(b);
    scheduler_.cancelInvokes(b, {});
}

void Engine::freeObject(GameObject& o) {
    structureChanged();
    const std::size_t index = o.poolIndex_;
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->poolIndex_ = index;
    }
    objects_.pop_back();
    // `owned` goes here, taking its components (and their handles) with it.
}

void Engine::removeComponentNow(Component& c) {
    structureChanged();
    GameObject& o = *c.owner_;
    if (c.type().isBehaviour()) {
        auto& b = static_cast<Behaviour&>(c);
        stopLiving(b);
        destroyBehaviour(b);
        silence(b);
    }
    for (auto& [t, s] : services_) s->componentRemoving(*this, c);
    auto& list = o.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

// ---- scene changes ----

void Engine::switchScene() {
    // Background loads that are ready and allowed take over first, in the order they began;
    // a load asked for at once in this frame comes after them and so has the last word.
    for (auto& load : scenes_.takeReadyLoads()) {
        if (load->built)
            activateScene(load->sceneName, std::move(*load->built));
        else if (const SceneManager::Entry* e = scenes_.entry(load->sceneName); e && e->builder)
            buildScene(load->sceneName, e->builder);
        load->built.reset();
        load->sampledProgress = 1.f;
        load->done = true;
    }
    auto name = scenes_.takePending();
    if (!name) return;
    const SceneManager::Entry* e = scenes_.entry(*name);
    if (!e) return;
    if (e->builder) return buildScene(*name, e->builder);
    // A scene file is built whole before anything of the old scene goes, so that a fault
    // leaves the game where it was.
    DetachedScene scene(*this);
    LoadProgress progress;
    try {
        e->source(scene, progress);
    } catch (const std::exception& ex) {
        scenes_.buildFailed(*name, ex.what());
        return;
    }
    activateScene(*name, std::move(scene));
}

void Engine::removeActiveScene() {
    // Last root first, so that each removal takes the end of the list (no shifting).
    while (!sceneRoots_.empty()) removeNow(*sceneRoots_.back());
    while (!templateRoots_.empty()) removeNow(*templateRoots_.back());
    flushRemovals();
}

void Engine::buildScene(const std::string& name, const SceneManager::Builder& build) {
    removeActiveScene();
    scenes_.active_ = name;
    beginWakeBatch();
    try {
        build(*this);
    } catch (const std::exception& e) {
        log_.error("scene '" + name + "' could not be built: " + e.what());
    }
    for (GameObject* r : sceneRoots_) batchWake_.push_back(r->id());
    endWakeBatch();
}

void Engine::activateScene(const std::string& name, DetachedScene&& scene) {
    removeActiveScene();
    structureChanged();
    scenes_.active_ = name;
    for (auto& owned : scene.objects_) {
        owned->poolIndex_ = objects_.size();
        objects_.push_back(std::move(owned));
    }
    // Inside the batch, the usual activation walk only sets the flags and notes the root;
    // the whole tree wakes when the batch closes.
    beginWakeBatch();
    for (GameObject* r : scene.roots_) {
        sceneRoots_.push_back(r);
        hierarchyChanged(*r);
    }
    for (GameObject* t : scene.templates_) templateRoots_.push_back(t);
    scene.objects_.clear();
    scene.roots_.clear();
    scene.templates_.clear();
    endWakeBatch();
}

}  // namespace engine
