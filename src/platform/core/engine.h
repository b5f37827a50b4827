#pragma once
// The Engine owns the world of one running program: the objects of the active scene and
// those kept across loads, the clock, the scheduler, the services, the log and the random
// source. Main thread only.
//
// One frame (`runFrame`), in this order:
//   1. input             services' beginFrame (the backend or a script fills Input)
//   2. UI events         services' uiEvents (pointer presses reach widgets)
//   3. fixed steps       as many as the scaled time owes: fixedUpdate on behaviours, services'
//                        fixedStep (physics, then contacts), then routines awaiting it
//   4. start, update     start for behaviours live since the last frame, then update, then
//                        services' afterUpdate (navigation agents move)
//   5. routines          routines and scheduled calls whose wait is over
//   6. late update       lateUpdate, then services' afterLateUpdate (GUI pass, drawing)
//   7. end of frame      end-of-frame waits, removals, a requested scene change, then
//                        services' endFrame (the store commits)
// A hook that throws (a dead handle used, say) gets an error line naming the behaviour, its
// object and the hook; the frame goes on with the next one.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/collider.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scheduler.h"
#include "platform/core/service.h"
#include "platform/core/time.h"

namespace engine {

enum class SendOptions { RequireReceiver, DontRequireReceiver };

struct EngineConfig {
    std::uint64_t seed = 1;
    std::size_t maxKeptLogLines = 0;  // 0 keeps all (tests); the program bounds it
};

class DetachedScene;

namespace detail {
// One address per type: services and records are found by comparing it, where comparing
// type_info may compare the types' names as text.
template <class T>
inline constexpr char kTypeKey = 0;
}  // namespace detail

// A type as services and records are filed under it, with its name for messages.
struct TypeKey {
    const void* key;
    const std::type_info* info;
    template <class T>
    static TypeKey of() {
        return {&detail::kTypeKey<std::remove_cv_t<T>>, &typeid(T)};
    }
    bool operator==(const TypeKey& other) const { return key == other.key; }
    const char* name() const { return info->name(); }
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return log_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    SceneManager& scenes() { return scenes_; }
    Scheduler& scheduler() { return scheduler_; }

    // Services, one of each type, called in the order they were added.
    template <class T, class... Args>
    T& addService(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& s = *owned;
        addService(TypeKey::of<T>(), std::move(owned));
        return s;
    }
    // Takes over a service made elsewhere (a factory that can fall back, like the store's).
    template <class T>
    T& adoptService(std::unique_ptr<T> owned) {
        T& s = *owned;
        addService(TypeKey::of<T>(), std::move(owned));
        return s;
    }
    // Makes an added service findable by an interface it implements as well (the game asks
    // for `Adverts`, whichever network serves them).
    template <class Interface, class T>
    void provideAs(T& service) {
        aliases_.emplace_back(TypeKey::of<Interface>(), static_cast<Interface*>(&service));
    }
    template <class T>
    T* findService() const {
        if constexpr (std::is_base_of_v<Service, T>) {
            for (const auto& [type, s] : services_)
                if (type == TypeKey::of<T>()) return static_cast<T*>(s.get());
        }
        for (const auto& [type, p] : aliases_)
            if (type == TypeKey::of<T>()) return static_cast<T*>(p);
        return nullptr;
    }
    // The service, which must have been added (a programmer error otherwise).
    template <class T>
    T& service() const {
        if (T* s = findService<T>()) return *s;
        throw EngineError(std::string("no service ") + typeid(T).name() + " was added");
    }

    // Per-engine records: plain values the game keeps for the whole run of this engine (the
    // chosen level, the selected character, the event flags), shared by every component of
    // this engine and by no other engine in the process. A record is made, value-initialised,
    // on first use and lives until the engine is gone (after its objects), so a component may
    // read one from any hook, onDestroy included. Not thread-safe: the main thread only.
    template <class T>
    T& record() {
        if (T* found = findRecord<T>()) return *found;
        auto owned = std::make_unique<RecordOf<T>>();
        T& value = owned->value;
        records_.emplace_back(TypeKey::of<T>(), std::move(owned));
        return value;
    }
    template <class T>
    T* findRecord() const {
        for (const auto& [type, r] : records_)
            if (type == TypeKey::of<T>()) return &static_cast<RecordOf<T>*>(r.get())->value;
        return nullptr;
    }

    // Runs one frame of `unscaledSeconds`.
    void runFrame(double unscaledSeconds);
    // Runs frames from `clock` until `quitRequested` or `maxFrames` (0: no limit).
    void run(FrameClock& clock, std::uint64_t maxFrames = 0);
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Objects. A new object is active, a root of the active scene (or a child of `parent`).
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // A deep copy of `original` and everything under it, with the described fields of every
    // component, references inside the copy pointing into the copy; the copy's root is named
    // "<name>(Clone)". It wakes (if active) before this returns.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                            Transform* parent = nullptr);
    // Removal happens at the end of the frame (or after `delay` scaled seconds, then at the
    // end of that frame); until then the object is still there and its handles still work.
    void destroy(GameObject& object, float delay = 0);
    void destroy(Component& component);
    // Keeps a root object (and everything under it) alive across scene loads.
    void keepAcrossLoads(GameObject& object);
    // While a batch is open, new and activated objects do not wake; closing the last batch
    // wakes them all, in hierarchy order (scene loading builds whole trees this way).
    void beginWakeBatch() { ++wakeBatch_; }
    void endWakeBatch();

    // Finding things. "Active" means active in the hierarchy; order is hierarchy order,
    // the scene's roots first, then the objects kept across loads.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    GameObject* find(std::string_view name) const;  // active objects only
    // The object at `path` (names from a root down, joined by "/": "Canvas/Pause Menu/Resume"),
    // active or not, skipping objects about to be removed; null when none. The scene's roots
    // are searched first, then the objects kept across loads.
    GameObject* findByPath(std::string_view path) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        visitAll([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return true;
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        visitAll([&](GameObject& o) {
            if (includeInactive || o.activeInHierarchy())
                for (T* t : o.getComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // Moves on with every change that can change what a search of the objects finds: objects
    // made, moved in the tree, set active or inactive, retagged or removed, components added
    // or removed, behaviours enabled or disabled. An answer kept for a search holds while this
    // stays the same (the tag searches above keep theirs so; a steady frame changes nothing),
    // and whatever keeps its own picture of the objects (the window's retained draw list)
    // walks them again only when it has moved on. Values are never repeated within the
    // process, not even by another engine, so a picture of one engine is never taken for
    // another's. The engine's parts call `structureChanged`; it may be called from the
    // loader's thread too, by objects of a scene being built there.
    std::uint64_t structureVersion() const {
        return structureVersion_.load(std::memory_order_relaxed);
    }
    void structureChanged() {
        structureVersion_.store(nextStructureVersion(), std::memory_order_relaxed);
    }
    const std::vector<GameObject*>& sceneRoots() const { return sceneRoots_; }
    const std::vector<GameObject*>& keptRoots() const { return keptRoots_; }
    // The active scene's templates (prefab roots): never woken, copied by `instantiate`.
    const std::vector<GameObject*>& templateRoots() const { return templateRoots_; }
    std::size_t objectCount() const { return objects_.size(); }

    // Messages by name: every behaviour on `target` with a method `method` runs it. With no
    // receiver (or an inactive target) and RequireReceiver, an error line is written and the
    // caller goes on. Returns whether something received it.
    bool sendMessage(GameObject& target, std::string_view method, const Value& argument = {},
                     SendOptions options = SendOptions::RequireReceiver);

    // Contacts, as physics reports them (and the test world before physics exists).
    void dispatchTrigger(TriggerPhase phase, Collider& trigger, Collider& other);
    void dispatchCollision(Collider& a, Collider& b, const Collision& forA, const Collision& forB);

    // An engine fault that must not stop the game: one error line naming the place.
    void reportError(const Component* where, std::string_view operation, std::string_view what);

    // Hooks of behaviours that draw immediate-mode GUI, for the UI service's pass.
    void runGuiPass(Gui& gui);

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    enum Pass { kUpdate, kFixed, kLate, kGui, kPassCount };

    struct Record {
        virtual ~Record() = default;
    };
    template <class T>
    struct RecordOf final : Record {
        T value{};
    };

    void addService(TypeKey type, std::unique_ptr<Service> service);
    void adopt(GameObject& object, Transform* parent);
    void hierarchyChanged(GameObject& root);
    void syncBehaviour(Behaviour& b);
    void syncObject(GameObject& o);
    void wakeAfterBatch();
    void listBehaviour(Behaviour& b);
    void unlistBehaviour(Behaviour& b);
    // The steps of taking a behaviour out of the world, shared by deactivation and removal:
    // no longer live (out of the passes, onDisable), destroyed (onDestroy if it ever woke),
    // and silenced (nothing of it left in the passes or the scheduler).
    void stopLiving(Behaviour& b);
    void destroyBehaviour(Behaviour& b);
    void silence(Behaviour& b);
    void runStarts();
    template <class Hook>
    void runPass(Pass pass, const char* hookName, Hook&& hook);
    // Runs one hook; an exception from it becomes an error line naming the place.
    template <class Hook>
    bool guarded(Behaviour& b, const char* hookName, Hook&& hook) {
        try {
            hook(b);
            return true;
        } catch (const std::exception& e) {
            reportError(&b, hookName, e.what());
        } catch (...) {
            reportError(&b, hookName, "unknown error");
        }
        return false;
    }
    void compactPass(Pass pass);
    template <class Hook>
    void deliverContact(GameObject& o, const char* hookName, Hook&& hook);
    void flushRemovals();
    void removeNow(GameObject& root);
    void removeComponentNow(Component& c);
    void freeObject(GameObject& o);
    void switchScene();
    void removeActiveScene();
    void buildScene(const std::string& name, const SceneManager::Builder& build);
    void activateScene(const std::string& name, DetachedScene&& scene);
    std::vector<GameObject*>& rootsOf(const GameObject& root);
    void detachFromParent(GameObject& o);
    template <class F>
    void visitAll(F&& visit) const {
        for (auto* list : {&sceneRoots_, &keptRoots_})
            for (std::size_t i = 0; i < list->size(); ++i)
                if (!(*list)[i]->visitHierarchy(true, visit)) return;
    }

    Log log_;
    Time time_;
    Random random_;
    Scheduler scheduler_;
    SceneManager scenes_;
    std::vector<std::pair<TypeKey, std::unique_ptr<Record>>> records_;
    std::vector<std::pair<TypeKey, std::unique_ptr<Service>>> services_;
    std::vector<std::pair<TypeKey, void*>> aliases_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> sceneRoots_, keptRoots_;
    std::vector<GameObject*> templateRoots_;  // the active scene's prefab roots
    std::vector<Behaviour*> passes_[kPassCount];
    std::size_t passHoles_[kPassCount] = {};
    int passDepth_[kPassCount] = {};
    std::vector<Ref<Behaviour>> pendingStart_, startScratch_;
    std::vector<ObjectId> pendingRemoval_, removalScratch_;
    std::vector<ObjectId> batchWake_;
    int wakeBatch_ = 0;
    bool quit_ = false;

    // The answers of the tag searches, kept while the structure version stays the same.
    struct TagAnswers {
        struct NameHash {
            using is_transparent = void;
            std::size_t operator()(std::string_view s) const noexcept {
                return std::hash<std::string_view>{}(s);
            }
        };
        template <class V>
        using ByTag = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;
        std::uint64_t version = 0;
        ByTag<GameObject*> first;
        ByTag<std::vector<GameObject*>> all;
    };
    // Clears the kept answers if the structure changed since they were found.
    TagAnswers& currentTagAnswers() const;
    mutable TagAnswers tagAnswers_;
    // Versions come from one count for the whole process, so no two engines ever share one.
    static std::uint64_t nextStructureVersion() {
        return structureSequence_.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    static inline std::atomic<std::uint64_t> structureSequence_{0};
    std::atomic<std::uint64_t> structureVersion_{nextStructureVersion()};
};

}  // namespace engine
