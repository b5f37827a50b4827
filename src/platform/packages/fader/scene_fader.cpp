/*
 * Covers the screen, loads another scene behind the cover and uncovers it on the other side.
 * fadeAndLoadScene finds or makes a SceneFader and hands over to its fadeToScene, which starts the
 * cover, records the target in the Store and in pending_, and leaves the timed part to the
 * change() routine. The Store key carries the news across the load: a SceneFader that wakes
 * compares it with the active scene in enteredThroughFade. pending_ stays set until change()
 * clears it and blocks a second change meanwhile.
 */
#include "platform/packages/fader/scene_fader.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/packages/fader/screen_fader.h"
#include "platform/store/store.h"

namespace engine {

void SceneFader::describe(TypeInfo<SceneFader>& t) {
    t.name("SceneFader")
        .field("fadeSeconds", &SceneFader::fadeSeconds)
        .method("fadeToScene", &SceneFader::requestScene);
}

ScreenFader& SceneFader::fader() {
    if (ScreenFader* f = fader_.get()) return *f;
    ScreenFader* f = getComponent<ScreenFader>();
    if (!f) {
        f = &gameObject().addComponent<ScreenFader>();
        // setCover also initialises the fader, so a later awake cannot bring back the covered
        // start that startCovered asks for by default.
        f->setCover(0.f);  // a fader of our own stays out of sight until a change
    }
    fader_ = Ref<ScreenFader>(f);
    return *f;
}

void SceneFader::awake() {
    fader();
    enteredThroughFade();
}

bool SceneFader::enteredThroughFade() {
    Store* store = engine().findService<Store>();
    if (!store) return false;
    const std::string& active = engine().scenes().activeSceneName();
    if (active.empty() || store->getString(kSceneToLoadKey) != active) return false;
    // The scene now active was faded into: open covered and clear.
    store->deleteKey(kSceneToLoadKey);
    ScreenFader& f = fader();
    f.setCover(1.f);
    // Only the clearing half belongs to this scene: a fadeSeconds of 1 clears in 0.5 s, whatever
    // time the old scene took to cover.
    f.fadeOut(fadeSeconds * 0.5f);
    return true;
}

bool SceneFader::fadeToScene(const std::string& sceneName, float seconds) {
    Engine& e = engine();
    if (!e.scenes().hasScene(sceneName)) {
        e.log().error("fader: cannot change to scene '" + sceneName + "': no scene has that name");
        return false;
    }
    if (!pending_.empty()) {
        e.log().warning("fader: a change to scene '" + pending_ +
                        "' is under way; the change to '" + sceneName + "' is refused");
        return false;
    }
    if (!gameObject().activeInHierarchy()) {
        e.log().error("fader: cannot change to scene '" + sceneName + "': the SceneFader '" +
                      name() + "' is inactive");
        return false;
    }
    // Zero, negative and NaN times all become 0, which makes the cover jump to full.
    const double half = seconds > 0 ? seconds * 0.5 : 0.0;
    ScreenFader& f = fader();
    // Without the cancel, fadeIn would queue behind a running fade: with 0.3 s of an opening fade
    // left, the cover would be full 0.3 s after the load was due.
    f.cancel();  // at once, from wherever the cover is, whatever was queued
    f.fadeIn(static_cast<float>(half));
    if (Store* store = e.findService<Store>())
        store->setString(kSceneToLoadKey, sceneName);
    else
        e.log().warning("fader: no Store service; scene '" + sceneName +
                        "' will not know it was faded into");
    pending_ = sceneName;
    startRoutine(change(sceneName, half));
    return true;
}

// The name is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait.
Routine SceneFader::change(std::string sceneName, double half) {
    // The wait has to count the same clock as the cover, or a changed time scale would load the
    // scene before or after the screen is full.
    if (fader().useUnscaledTime)
        co_await waitRealtime(half);
    else
        co_await wait(half);
    if (engine().scenes().loadScene(sceneName)) {
        // The load takes effect at the end of this frame, and this object normally goes with
        // the old scene. One kept across loads carries on here: it clears the new scene
        // itself unless the new scene's own SceneFader already has.
        co_await nextFrame();
        // A SceneFader that outlives the load must drop the name, or it would refuse every later
        // change.
        pending_.clear();
        enteredThroughFade();
        co_return;
    }
    // Refused after all: undo what the change had done.
    pending_.clear();
    // The key is deleted only while it still names this scene, so one written since for another
    // target survives.
    if (Store* store = engine().findService<Store>();
        store && store->getString(kSceneToLoadKey) == sceneName)
        store->deleteKey(kSceneToLoadKey);
    fader().fadeOut(static_cast<float>(half));
}

bool fadeAndLoadScene(Engine& engine, std::string_view sceneName, float fadeSeconds) {
    const std::string name(sceneName);
    if (!engine.scenes().hasScene(name)) {
        engine.log().error("fader: cannot change to scene '" + name + "': no scene has that name");
        return false;
    }
    const std::vector<GameObject*> tagged = engine.findAllWithTag(kSceneFaderTag);
    SceneFader* sceneFader = nullptr;
    // The first tagged object that has a SceneFader wins; tagged objects without one are passed
    // over.
    for (GameObject* o : tagged)
        if ((sceneFader = o->getComponent<SceneFader>())) break;
    if (!sceneFader && !tagged.empty()) {
        engine.log().warning("fader: '" + tagged.front()->name() +
                             "' is tagged \"SceneFader\" but has no SceneFader; added one");
        sceneFader = &tagged.front()->addComponent<SceneFader>();
    } else if (!sceneFader) {
        engine.log().warning("fader: scene '" + engine.scenes().activeSceneName() +
                             "' has no object tagged \"SceneFader\"; made one");
        GameObject& o = engine.createObject("SceneFader");
        // The tag lets the next call find this object and meet its pending_ check, rather than
        // make a second fader.
        o.setTag(std::string(kSceneFaderTag));
        sceneFader = &o.addComponent<SceneFader>();
    }
    return sceneFader->fadeToScene(name, fadeSeconds);
}

void registerFaderTypes(TypeRegistry& registry) {
    registry.add<ScreenFader>();
    registry.add<SceneFader>();
}

void registerFaderTypes() {
    registerFaderTypes(TypeRegistry::global());
}

}  // namespace engine
