#pragma once
// The Android bridge on JNI: what the game's `AndroidBridge` calls do inside the Android app.
// Compiled only in the Android build (the desktop has `RecordingAndroidBridge`).
//
// Constructors and methods are chosen at run time by reflection, so game code names them the
// way it would in Java ("putExtra" with a text and a text) and never writes a JNI signature:
// of the public constructors or methods with that name and number of parameters, the one
// whose parameter types fit the arguments best is used: bool, int and float go to their
// primitive type, then their box, then what the box is assignable to (Object...); text to
// String, then CharSequence, then Object...; a Java object to any type it is an instance of
// (its own class first); nothing to any reference type. Equal fits go to the more specific
// parameter types, as in Java; there is no widening (an int does not go to a long). Results
// come back as bool, int, float or text for Boolean, Integer, Float and String, nothing for
// null or void, and a Java object otherwise.
//
// A Java failure (class or member not found, no constructor or method fits, or the Java code
// throws) never crosses into C++: the exception is cleared, one error line naming the call and
// the exception goes to the engine log, and the answer is nothing (or an empty class).
//
// Classes are looked up through the host activity's class loader, not JNI's FindClass: on a
// thread that native code attached to the VM, FindClass only sees the system classes, so
// net.tallowmere.outrider.OutriderActivity would not be found.
//
// How the Android entry point makes one. JNI_OnLoad keeps the VM; the activity hands itself
// to a native method once, on start, and the engine is set up with the bridge there:
//
//     static JavaVM* gVm = nullptr;
//     extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
//         gVm = vm;
//         return JNI_VERSION_1_6;
//     }
//     extern "C" JNIEXPORT void JNICALL
//     Java_net_tallowmere_outrider_OutriderActivity_nativeStart(JNIEnv* env, jobject activity) {
//         jobject loader = engine::JniAndroidBridge::classLoaderOf(env, activity);
//         auto& bridge = engine.addService<engine::JniAndroidBridge>(gVm, loader, engine.log());
//         engine.provideAs<engine::AndroidBridge>(bridge);
//     }
//
// (in place of the recording bridge: the Android program makes its runtime with
// `RuntimeOptions::recordAndroidCalls` off). The game thread need not be the Java thread that
// started it: the bridge attaches the thread it is used on to the VM when it is not attached yet,
// and detaches it again when it is destroyed on that thread. Main thread only, like every engine
// service.
//
// Every Java object handed out (a new object, a returned object, a static field's object) is
// held as a global reference until the bridge is destroyed; the same Java object handed out
// twice (a builder method returning its object) gets the same handle, so the table does not
// grow with every call.
#include <jni.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/app/android_bridge.h"
#include "platform/core/service.h"

namespace engine {

class Log;

class JniAndroidBridge final : public Service, public AndroidBridge {
public:
    // `classLoader` is a global reference to the host app's class loader; the bridge owns it
    // from now on and deletes it when destroyed. When the reflection classes cannot be set
    // up (which a working VM never does), every call logs an error and answers nothing.
    JniAndroidBridge(JavaVM* vm, jobject classLoader, Log& log);
    ~JniAndroidBridge() override;
    JniAndroidBridge(const JniAndroidBridge&) = delete;
    JniAndroidBridge& operator=(const JniAndroidBridge&) = delete;

    // The class loader of `object`'s class (the activity's is the app's) as a new global
    // reference, what the constructor takes; nullptr, with the exception cleared, on failure.
    static jobject classLoaderOf(JNIEnv* env, jobject object);

    JavaClass findClass(std::string_view name) override;
    JavaObject newObject(std::string_view className, std::vector<JavaValue> arguments) override;
    JavaValue getStatic(const JavaClass& type, std::string_view field) override;
    JavaValue call(JavaObject target, std::string_view method,
                   std::vector<JavaValue> arguments) override;

    // The Java object behind a handle (still owned by the bridge); nullptr for null or a
    // handle this bridge never gave out.
    jobject javaObject(JavaObject handle) const;

private:
    // The reflection classes and members every call uses, looked up once (global references).
    struct Reflection {
        jclass objectClass = nullptr, classClass = nullptr, loaderClass = nullptr;
        jclass methodClass = nullptr, constructorClass = nullptr, fieldClass = nullptr;
        jclass booleanClass = nullptr, integerClass = nullptr, floatClass = nullptr;
        jclass stringClass = nullptr, charSequenceClass = nullptr, throwableClass = nullptr;
        jclass booleanType = nullptr, intType = nullptr, floatType = nullptr;  // boolean.class...
        jmethodID loadClass = nullptr, getConstructors = nullptr, getMethods = nullptr;
        jmethodID getField = nullptr, isPrimitive = nullptr, methodName = nullptr;
        jmethodID methodParameters = nullptr, invoke = nullptr, constructorParameters = nullptr;
        jmethodID newInstance = nullptr, fieldGet = nullptr, toString = nullptr;
        jmethodID getCause = nullptr, booleanOf = nullptr, integerOf = nullptr;
        jmethodID floatOf = nullptr, booleanValue = nullptr, intValue = nullptr;
        jmethodID floatValue = nullptr, stringFromUtf8 = nullptr, stringToUtf8 = nullptr;
        jmethodID setAccessible = nullptr;
        jstring utf8 = nullptr;  // "UTF-8", the charset name; set last
    };

    // The calling thread's JNI environment, attaching the thread when it is not yet.
    JNIEnv* env();
    bool setUp(JNIEnv* env);
    // The environment for one call, or nullptr after logging why there is none.
    JNIEnv* start(const std::string& what);
    // The class, loaded once through the app's class loader; nullptr (logged) when not found.
    jclass classFor(JNIEnv* env, std::string_view name, const std::string& what);
    // Clears a pending exception and logs it as the failure of `what`; false when none.
    bool failed(JNIEnv* env, std::string_view what);
    void report(std::string_view what, std::string_view reason);

    // How well an argument fits a parameter of type `type`: 0 not at all, higher better.
    int fit(JNIEnv* env, jclass type, const JavaValue& value);
    // The index in `members` (Method[] or Constructor[]) of the best fit for `arguments`
    // among those named `name` (any name when empty); -1 when none fits or Java failed.
    jsize choose(JNIEnv* env, jobjectArray members, jmethodID parametersOf, std::string_view name,
                 const std::vector<JavaValue>& arguments);
    // Calls the best fit of `members` (constructors, or methods of `self`) and gives its
    // result as a local reference; nullptr for null, void or a failure (logged).
    jobject invokeBest(JNIEnv* env, jobject members, bool constructors, std::string_view name,
                       jobject self, const std::vector<JavaValue>& arguments,
                       const std::string& what);
    jobjectArray box(JNIEnv* env, const std::vector<JavaValue>& arguments);
    // A Java result as a value: boxed primitives and String by value, others as a handle.
    JavaValue unbox(JNIEnv* env, jobject result);
    // The handle of `object`, the one it already has when it was handed out before.
    JavaObject keep(JNIEnv* env, jobject object);
    jstring newString(JNIEnv* env, std::string_view text);
    std::string stringOf(JNIEnv* env, jstring text);

    JavaVM* vm_;
    jobject loader_;
    Log& log_;
    Reflection r_;
    bool ready_ = false;
    std::thread::id attached_;  // the thread this bridge attached to the VM, if any
    std::map<std::string, jclass, std::less<>> classes_;  // by dotted name
    std::map<std::uint32_t, jobject> objects_;            // handle id -> global reference
    std::uint32_t nextId_ = 1;
};

}  // namespace engine
