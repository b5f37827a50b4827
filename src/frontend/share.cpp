/*
 * Builds a plain-text send intent through the Java bridge and starts it on the host activity. The
 * steps run in order within one call and keep nothing afterwards: the intent gets its action, type
 * and two extras before the activity receives it.
 */
#include "frontend/share.h"

#include <string>

#include "game_common/game_settings.h"
#include "platform/app/android_bridge.h"
#include "platform/core/engine.h"

namespace outrider {

void share::describe(engine::TypeInfo<share>& t) {
    t.name("share").method("shareus", &share::shareus);
}

void share::shareus() {
    auto* bridge = engine().findService<engine::AndroidBridge>();
    // Without a bridge there is no Java side to call, so the press does nothing.
    if (!bridge) return;
    const std::string url = storePageUrl(engine());
    const engine::JavaClass intentClass = bridge->findClass("android.content.Intent");
    const engine::JavaObject intent = bridge->newObject("android.content.Intent", {});
    // What these calls return (the intent again) is not needed.
    bridge->call(intent, "setAction", {bridge->getStatic(intentClass, "ACTION_SEND")});
    bridge->call(intent, "setType", {std::string("text/plain")});
    bridge->call(intent, "putExtra",
                 {bridge->getStatic(intentClass, "EXTRA_SUBJECT"), kShareGreeting + url});
    bridge->call(intent, "putExtra", {bridge->getStatic(intentClass, "EXTRA_TEXT"), url});
    const engine::JavaValue activity = bridge->getStatic(
        bridge->findClass(engine::kHostActivityClass), engine::kCurrentActivityField);
    // A static field's value may be of several kinds; unless it holds an object, get_if gives null
    // and nothing is started.
    if (const auto* host = std::get_if<engine::JavaObject>(&activity))
        bridge->call(*host, "startActivity", {intent});
}

}  // namespace outrider
