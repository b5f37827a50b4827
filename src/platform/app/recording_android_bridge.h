#pragma once
// The Android bridge off Android: every call is recorded (for tests and the developer overlay)
// and answered as Android would for what the game uses. It knows the static fields of
// android.content.Intent that an intent needs (ACTION_SEND, ACTION_VIEW, EXTRA_SUBJECT,
// EXTRA_TEXT) and the host activity; an Intent object keeps its action, type and extras, and
// starting it on the activity writes one log line with all four:
//
//     share intent: action android.intent.action.SEND, type text/plain, subject "...", text "..."
//
// Anything else (an unknown class, field or method) is recorded, answered with nothing and
// written as an error line, so a call that would fail on a phone is seen on the desktop too.
#include <map>
#include <string>
#include <vector>

#include "platform/app/android_bridge.h"
#include "platform/core/service.h"

namespace engine {

class Log;

class RecordingAndroidBridge final : public Service, public AndroidBridge {
public:
    explicit RecordingAndroidBridge(Log& log) : log_(log) {}

    JavaClass findClass(std::string_view name) override;
    JavaObject newObject(std::string_view className, std::vector<JavaValue> arguments) override;
    JavaValue getStatic(const JavaClass& type, std::string_view field) override;
    JavaValue call(JavaObject target, std::string_view method,
                   std::vector<JavaValue> arguments) override;

    // Every call so far, one line each: `newObject android.content.Intent()`,
    // `call object#1.setType("text/plain")`, ...
    const std::vector<std::string>& calls() const { return calls_; }
    // The intents started so far, as their log lines.
    const std::vector<std::string>& startedIntents() const { return started_; }

private:
    struct Object {
        std::string className;
        std::string action, type;
        std::map<std::string, std::string> extras;
    };
    Object* object(JavaObject handle);
    JavaValue unknown(const std::string& what);

    Log& log_;
    std::vector<Object> objects_;  // object#n is objects_[n - 1]
    std::vector<std::string> calls_;
    std::vector<std::string> started_;
};

}  // namespace engine
