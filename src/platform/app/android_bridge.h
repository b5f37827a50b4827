#pragma once
// The bridge to the Android Java classes of the host app: what game code uses to reach Android
// services the engine has no operation for (the share intent). Four operations, as JNI offers
// them: a class handle by name, a new object of a class, a class's static field, and a method
// call on an object with arguments. Values are the few kinds these calls pass: nothing, bool,
// int, float, text, or a Java object.
//
// Two implementations: on Android, one on JNI (android_bridge_jni.cpp, compiled only there);
// on the desktop and in headless runs, `RecordingAndroidBridge`, which records every call and
// logs what a started activity would have done. Game code finds the bridge as the engine's
// `AndroidBridge` service and never knows which one it has. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A Java object the bridge holds for the caller; 0 is null.
struct JavaObject {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(JavaObject, JavaObject) = default;
};

// A Java class by its fully qualified name ("android.content.Intent"); empty when not found.
struct JavaClass {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

using JavaValue = std::variant<std::monostate, bool, int, float, std::string, JavaObject>;

// The class of the activity that hosts the game, and its static field holding the running
// activity (what starts intents).
inline constexpr std::string_view kHostActivityClass = "net.tallowmere.outrider.OutriderActivity";
inline constexpr std::string_view kCurrentActivityField = "currentActivity";

class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    virtual JavaClass findClass(std::string_view name) = 0;
    // A new object of `className` made with the constructor that takes `arguments`.
    virtual JavaObject newObject(std::string_view className, std::vector<JavaValue> arguments) = 0;
    virtual JavaValue getStatic(const JavaClass& type, std::string_view field) = 0;
    // Calls `method` on `target`; returns what the method returns (nothing for void).
    virtual JavaValue call(JavaObject target, std::string_view method,
                           std::vector<JavaValue> arguments) = 0;
};

// A value as the log and the recorded calls show it: "text", 3, true, object#2, null.
std::string describe(const JavaValue& value);

}  // namespace engine
