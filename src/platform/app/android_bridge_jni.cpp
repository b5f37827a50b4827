#include "platform/app/android_bridge_jni.h"

#include <cstddef>

#include "platform/core/log.h"

namespace engine {

namespace {

// Room for the local references of one step; frames grow past it when they must, and the
// per-member frames of `choose` keep a class with a thousand methods from piling them up.
constexpr jint kFrameSize = 16;

// Every local reference made in a block is freed at its end.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), ok_(env->PushLocalFrame(capacity) == 0) {}
    ~LocalFrame() {
        if (ok_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    // False with an OutOfMemoryError pending (so `!ok() && failed(...)` reports it).
    bool ok() const { return ok_; }

private:
    JNIEnv* env_;
    bool ok_;
};

// Where AttachCurrentThread writes the thread's JNIEnv: the NDK's jni.h takes a JNIEnv**, the
// JDK's a void**, and the bridge compiles against both.
class EnvSlot {
public:
    explicit EnvSlot(JNIEnv** env) : env_(env) {}
    operator JNIEnv**() const { return env_; }
    operator void**() const { return reinterpret_cast<void**>(env_); }

private:
    JNIEnv** env_;
};

std::string argumentList(const std::vector<JavaValue>& arguments) {
    std::string text;
    for (std::size_t i = 0; i < arguments.size(); ++i)
        text += (i ? ", " : "") + describe(arguments[i]);
    return text;
}

}  // namespace

JniAndroidBridge::JniAndroidBridge(JavaVM* vm, jobject classLoader, Log& log)
    : vm_(vm), loader_(classLoader), log_(log) {
    JNIEnv* e = env();
    ready_ = e && loader_ && setUp(e);
    if (!ready_)
        log_.error(std::string("Android bridge: cannot reach Java (") +
                   (!e         ? "no Java VM on this thread"
                    : !loader_ ? "no class loader"
                               : "reflection classes missing") +
                   "); every call will answer nothing");
}

JniAndroidBridge::~JniAndroidBridge() {
    if (JNIEnv* e = env()) {
        for (const auto& held : objects_) e->DeleteGlobalRef(held.second);
        for (const auto& loaded : classes_) e->DeleteGlobalRef(loaded.second);
        for (jclass type :
             {r_.objectClass, r_.classClass, r_.loaderClass, r_.methodClass, r_.constructorClass,
              r_.fieldClass, r_.booleanClass, r_.integerClass, r_.floatClass, r_.stringClass,
              r_.charSequenceClass, r_.throwableClass, r_.booleanType, r_.intType, r_.floatType})
            if (type) e->DeleteGlobalRef(type);
        if (r_.utf8) e->DeleteGlobalRef(r_.utf8);
        if (loader_) e->DeleteGlobalRef(loader_);
    }
    // A native thread must leave the VM before it ends; one the VM started stays attached.
    if (attached_ == std::this_thread::get_id()) vm_->DetachCurrentThread();
}

jobject JniAndroidBridge::classLoaderOf(JNIEnv* env, jobject object) {
    if (!env || !object) return nullptr;
    LocalFrame frame(env, kFrameSize);
    jobject loader = nullptr;
    if (frame.ok()) {
        jclass classClass = env->FindClass("java/lang/Class");
        jmethodID getLoader =
            classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;")
                       : nullptr;
        if (getLoader) loader = env->CallObjectMethod(env->GetObjectClass(object), getLoader);
    }
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return loader ? env->NewGlobalRef(loader) : nullptr;
}

JNIEnv* JniAndroidBridge::env() {
    void* found = nullptr;
    if (!vm_) return nullptr;
    const jint status = vm_->GetEnv(&found, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(found);
    JNIEnv* attachedEnv = nullptr;
    if (status != JNI_EDETACHED ||
        vm_->AttachCurrentThread(EnvSlot(&attachedEnv), nullptr) != JNI_OK)
        return nullptr;
    attached_ = std::this_thread::get_id();
    return attachedEnv;
}

bool JniAndroidBridge::setUp(JNIEnv* e) {
    LocalFrame frame(e, kFrameSize);
    bool ok = frame.ok();
    // Each lookup is skipped once one has failed: no JNI call may run with an exception
    // pending, and the constructor reports the failure.
    auto global = [&](jobject local) {
        auto held = local ? static_cast<jclass>(e->NewGlobalRef(local)) : nullptr;
        ok = ok && held;
        return held;
    };
    auto type = [&](const char* name) { return global(ok ? e->FindClass(name) : nullptr); };
    auto primitive = [&](jclass box) {  // boolean.class is Boolean.TYPE
        jfieldID id = ok ? e->GetStaticFieldID(box, "TYPE", "Ljava/lang/Class;") : nullptr;
        return global(id ? e->GetStaticObjectField(box, id) : nullptr);
    };
    r_.objectClass = type("java/lang/Object");
    r_.classClass = type("java/lang/Class");
    r_.loaderClass = type("java/lang/ClassLoader");
    r_.methodClass = type("java/lang/reflect/Method");
    r_.constructorClass = type("java/lang/reflect/Constructor");
    r_.fieldClass = type("java/lang/reflect/Field");
    r_.booleanClass = type("java/lang/Boolean");
    r_.integerClass = type("java/lang/Integer");
    r_.floatClass = type("java/lang/Float");
    r_.stringClass = type("java/lang/String");
    r_.charSequenceClass = type("java/lang/CharSequence");
    r_.throwableClass = type("java/lang/Throwable");
    r_.booleanType = primitive(r_.booleanClass);
    r_.intType = primitive(r_.integerClass);
    r_.floatType = primitive(r_.floatClass);
    // setAccessible is looked up where Method and Constructor both inherit it from; a local
    // reference is enough, as an ID lasts as long as its class and system classes stay.
    jclass accessible = ok ? e->FindClass("java/lang/reflect/AccessibleObject") : nullptr;
    ok = ok && accessible;
    const struct {
        jmethodID* id;
        jclass owner;
        const char* name;
        const char* signature;
        bool isStatic = false;
    } methods[] = {
        {&r_.toString, r_.objectClass, "toString", "()Ljava/lang/String;"},
        {&r_.getCause, r_.throwableClass, "getCause", "()Ljava/lang/Throwable;"},
        {&r_.loadClass, r_.loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;"},
        {&r_.getConstructors, r_.classClass, "getConstructors",
         "()[Ljava/lang/reflect/Constructor;"},
        {&r_.getMethods, r_.classClass, "getMethods", "()[Ljava/lang/reflect/Method;"},
        {&r_.getField, r_.classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;"},
        {&r_.isPrimitive, r_.classClass, "isPrimitive", "()Z"},
        {&r_.methodName, r_.methodClass, "getName", "()Ljava/lang/String;"},
        {&r_.methodParameters, r_.methodClass, "getParameterTypes", "()[Ljava/lang/Class;"},
        {&r_.invoke, r_.methodClass, "invoke",
         "(Ljava/lang/Object;[Ljava/lang/Object;)Ljava/lang/Object;"},
        {&r_.constructorParameters, r_.constructorClass, "getParameterTypes",
         "()[Ljava/lang/Class;"},
        {&r_.newInstance, r_.constructorClass, "newInstance",
         "([Ljava/lang/Object;)Ljava/lang/Object;"},
        {&r_.setAccessible, accessible, "setAccessible", "(Z)V"},
        {&r_.fieldGet, r_.fieldClass, "get", "(Ljava/lang/Object;)Ljava/lang/Object;"},
        {&r_.booleanValue, r_.booleanClass, "booleanValue", "()Z"},
        {&r_.intValue, r_.integerClass, "intValue", "()I"},
        {&r_.floatValue, r_.floatClass, "floatValue", "()F"},
        {&r_.stringFromUtf8, r_.stringClass, "<init>", "([BLjava/lang/String;)V"},
        {&r_.stringToUtf8, r_.stringClass, "getBytes", "(Ljava/lang/String;)[B"},
        {&r_.booleanOf, r_.booleanClass, "valueOf", "(Z)Ljava/lang/Boolean;", true},
        {&r_.integerOf, r_.integerClass, "valueOf", "(I)Ljava/lang/Integer;", true},
        {&r_.floatOf, r_.floatClass, "valueOf", "(F)Ljava/lang/Float;", true},
    };
    for (const auto& m : methods) {
        *m.id = !ok          ? nullptr
                : m.isStatic ? e->GetStaticMethodID(m.owner, m.name, m.signature)
                             : e->GetMethodID(m.owner, m.name, m.signature);
        ok = ok && *m.id;
    }
    jstring utf8 = ok ? e->NewStringUTF("UTF-8") : nullptr;
    r_.utf8 = utf8 ? static_cast<jstring>(e->NewGlobalRef(utf8)) : nullptr;
    ok = ok && r_.utf8;
    if (!ok) failed(e, "setting up reflection");
    return ok;
}

JNIEnv* JniAndroidBridge::start(const std::string& what) {
    JNIEnv* e = ready_ ? env() : nullptr;
    if (!e) {
        report(what, ready_ ? "this thread cannot be attached to the Java VM"
                            : "the bridge has no Java (see its first error)");
        return nullptr;
    }
    // Left by other native code on this thread; no JNI call may run over it.
    failed(e, "an earlier Java call");
    return e;
}

JavaClass JniAndroidBridge::findClass(std::string_view name) {
    const std::string what = "findClass " + std::string(name);
    JNIEnv* e = start(what);
    if (!e || !classFor(e, name, what)) return {};
    return {std::string(name)};
}

JavaObject JniAndroidBridge::newObject(std::string_view className,
                                       std::vector<JavaValue> arguments) {
    const std::string what =
        "newObject " + std::string(className) + "(" + argumentList(arguments) + ")";
    JNIEnv* e = start(what);
    jclass type = e ? classFor(e, className, what) : nullptr;
    if (!type) return {};
    LocalFrame frame(e, kFrameSize + 4 * static_cast<jint>(arguments.size()));
    if (!frame.ok() && failed(e, what)) return {};
    jobject made = invokeBest(e, e->CallObjectMethod(type, r_.getConstructors), true, {}, nullptr,
                              arguments, what);
    // keep() cannot throw: it only compares and makes a global reference.
    return made ? keep(e, made) : JavaObject{};
}

JavaValue JniAndroidBridge::getStatic(const JavaClass& type, std::string_view field) {
    const std::string what = "getStatic " + type.name + "." + std::string(field);
    JNIEnv* e = start(what);
    if (e && !type) report(what, "no class");
    jclass owner = e && type ? classFor(e, type.name, what) : nullptr;
    if (!owner) return {};
    LocalFrame frame(e, kFrameSize);
    if (!frame.ok() && failed(e, what)) return {};
    jstring name = newString(e, field);
    jobject reflected = name ? e->CallObjectMethod(owner, r_.getField, name) : nullptr;
    if (failed(e, what) || !reflected) return {};
    // Field.get with no object reads a static field (an instance field throws, and is logged).
    jobject value = e->CallObjectMethod(reflected, r_.fieldGet, static_cast<jobject>(nullptr));
    if (failed(e, what)) return {};
    JavaValue answer = unbox(e, value);
    return failed(e, what) ? JavaValue{} : answer;
}

JavaValue JniAndroidBridge::call(JavaObject target, std::string_view method,
                                 std::vector<JavaValue> arguments) {
    const std::string what = "call " + describe(target) + "." + std::string(method) + "(" +
                             argumentList(arguments) + ")";
    JNIEnv* e = start(what);
    if (!e) return {};
    jobject self = javaObject(target);
    if (!self) {
        report(what, "null object");
        return {};
    }
    LocalFrame frame(e, kFrameSize + 4 * static_cast<jint>(arguments.size()));
    if (!frame.ok() && failed(e, what)) return {};
    jobject result = invokeBest(e, e->CallObjectMethod(e->GetObjectClass(self), r_.getMethods),
                                false, method, self, arguments, what);
    JavaValue answer = unbox(e, result);
    return failed(e, what) ? JavaValue{} : answer;
}

jobject JniAndroidBridge::javaObject(JavaObject handle) const {
    auto it = objects_.find(handle.id);
    return it == objects_.end() ? nullptr : it->second;
}

jclass JniAndroidBridge::classFor(JNIEnv* e, std::string_view name, const std::string& what) {
    if (auto it = classes_.find(name); it != classes_.end()) return it->second;
    LocalFrame frame(e, kFrameSize);
    if (!frame.ok() && failed(e, what)) return {};
    // Dotted names ("android.content.Intent"), as ClassLoader.loadClass takes them.
    jstring dotted = newString(e, name);
    jobject found = dotted ? e->CallObjectMethod(loader_, r_.loadClass, dotted) : nullptr;
    if (failed(e, what)) return nullptr;
    auto global = found ? static_cast<jclass>(e->NewGlobalRef(found)) : nullptr;
    if (!global) {
        report(what, "class not found");
        return {};
    }
    classes_.emplace(std::string(name), global);
    return global;
}

bool JniAndroidBridge::failed(JNIEnv* e, std::string_view what) {
    if (!e->ExceptionCheck()) return false;
    jthrowable thrown = e->ExceptionOccurred();
    e->ExceptionClear();
    auto describeThrown = [&](jobject throwable) {
        jobject shown = e->CallObjectMethod(throwable, r_.toString);
        std::string said = shown ? stringOf(e, static_cast<jstring>(shown)) : "";
        e->ExceptionClear();  // toString itself failed: nothing better to say then
        return said.empty() ? std::string("a Java exception") : said;
    };
    std::string text = "a Java exception";
    {
        // Its own frame, popped before `thrown` (made outside it) is freed: ART frees a
        // local reference only from the frame on top.
        LocalFrame frame(e, kFrameSize);
        if (frame.ok() && thrown && r_.utf8) {  // r_.utf8: set up in full
            text = describeThrown(thrown);
            // Reflection wraps what the Java code threw (InvocationTargetException): the
            // cause is what tells the developer what went wrong.
            jobject cause = e->CallObjectMethod(thrown, r_.getCause);
            e->ExceptionClear();
            if (cause && !e->IsSameObject(cause, thrown))
                text += ", caused by " + describeThrown(cause);
        }
        e->ExceptionClear();  // the frame's own OutOfMemoryError, if it failed
    }
    if (thrown) e->DeleteLocalRef(thrown);
    report(what, text);
    return true;
}

void JniAndroidBridge::report(std::string_view what, std::string_view reason) {
    log_.error("Android bridge: " + std::string(what) + " failed: " + std::string(reason));
}

int JniAndroidBridge::fit(JNIEnv* e, jclass type, const JavaValue& value) {
    auto is = [&](jclass other) { return e->IsSameObject(type, other) == JNI_TRUE; };
    // As with Java's own boxing, a value also goes to the types its box is assignable to
    // (Object, Number, Serializable...), a worse fit than its own types.
    auto widened = [&](jclass box) { return e->IsAssignableFrom(box, type) == JNI_TRUE ? 1 : 0; };
    if (std::holds_alternative<bool>(value))
        return is(r_.booleanType) ? 3 : is(r_.booleanClass) ? 2 : widened(r_.booleanClass);
    if (std::holds_alternative<int>(value))
        return is(r_.intType) ? 3 : is(r_.integerClass) ? 2 : widened(r_.integerClass);
    if (std::holds_alternative<float>(value))
        return is(r_.floatType) ? 3 : is(r_.floatClass) ? 2 : widened(r_.floatClass);
    if (std::holds_alternative<std::string>(value))
        return is(r_.stringClass) ? 3 : is(r_.charSequenceClass) ? 2 : widened(r_.stringClass);
    const auto* handle = std::get_if<JavaObject>(&value);
    if (jobject object = handle ? javaObject(*handle) : nullptr) {
        if (e->IsInstanceOf(object, type) != JNI_TRUE) return 0;
        return e->IsSameObject(e->GetObjectClass(object), type) == JNI_TRUE ? 3 : 2;
    }
    // Nothing (or a handle this bridge never gave out) is null: any reference type takes it.
    return e->CallBooleanMethod(type, r_.isPrimitive) == JNI_TRUE ? 0 : 1;
}

jsize JniAndroidBridge::choose(JNIEnv* e, jobjectArray members, jmethodID parametersOf,
                               std::string_view name, const std::vector<JavaValue>& arguments) {
    const auto arity = static_cast<jsize>(arguments.size());
    // Every parameter type of two members is looked at twice at most: room for all of them.
    const jint room = kFrameSize + 6 * arity;
    // True when each parameter type in `a` is assignable to the one in `b`.
    auto narrower = [&](jobjectArray a, jobjectArray b) {
        for (jsize k = 0; k < arity; ++k)
            if (e->IsAssignableFrom(static_cast<jclass>(e->GetObjectArrayElement(a, k)),
                                    static_cast<jclass>(e->GetObjectArrayElement(b, k))) !=
                JNI_TRUE)
                return false;
        return true;
    };
    jsize best = -1;
    int bestScore = 0;
    const jsize count = members ? e->GetArrayLength(members) : 0;
    for (jsize i = 0; i < count; ++i) {
        LocalFrame frame(e, room);
        if (!frame.ok()) return -1;
        jobject member = e->GetObjectArrayElement(members, i);
        if (!name.empty()) {
            auto memberName = static_cast<jstring>(e->CallObjectMethod(member, r_.methodName));
            // Names are plain identifiers, the same in JNI's modified UTF-8.
            const char* chars = memberName ? e->GetStringUTFChars(memberName, nullptr) : nullptr;
            if (!chars) return -1;  // an exception is pending
            const bool same = name == chars;
            e->ReleaseStringUTFChars(memberName, chars);
            if (!same) continue;
        }
        auto parameters = static_cast<jobjectArray>(e->CallObjectMethod(member, parametersOf));
        if (e->ExceptionCheck()) return -1;
        if (!parameters || e->GetArrayLength(parameters) != arity) continue;
        int score = 0;
        for (jsize k = 0; k < arity && score >= 0; ++k) {
            auto type = static_cast<jclass>(e->GetObjectArrayElement(parameters, k));
            const int f = fit(e, type, arguments[static_cast<std::size_t>(k)]);
            score = f > 0 ? score + f : -1;
        }
        if (e->ExceptionCheck()) return -1;
        if (score < 0 || (best >= 0 && score < bestScore)) continue;
        if (best >= 0 && score == bestScore) {
            // Fitting equally well: as in Java, the more specific parameter types win (an
            // Intent argument goes to putExtra(String, Parcelable) before (String, Object)).
            // Same types (a bridge method beside its override): the first one stays.
            auto other = static_cast<jobjectArray>(
                e->CallObjectMethod(e->GetObjectArrayElement(members, best), parametersOf));
            if (e->ExceptionCheck()) return -1;
            if (!other || !narrower(parameters, other) || narrower(other, parameters)) continue;
        }
        best = i;
        bestScore = score;
    }
    return best;
}

jobjectArray JniAndroidBridge::box(JNIEnv* e, const std::vector<JavaValue>& arguments) {
    jobjectArray array =
        e->NewObjectArray(static_cast<jsize>(arguments.size()), r_.objectClass, nullptr);
    for (std::size_t i = 0; array && i < arguments.size(); ++i) {
        const JavaValue& value = arguments[i];
        jobject element = nullptr;  // nothing stays null
        if (const bool* b = std::get_if<bool>(&value))
            element = e->CallStaticObjectMethod(r_.booleanClass, r_.booleanOf,
                                                static_cast<jboolean>(*b ? JNI_TRUE : JNI_FALSE));
        else if (const int* n = std::get_if<int>(&value))
            element =
                e->CallStaticObjectMethod(r_.integerClass, r_.integerOf, static_cast<jint>(*n));
        else if (const float* f = std::get_if<float>(&value))
            // A float passes through "..." as a double, which is how JNI reads an F argument.
            element = e->CallStaticObjectMethod(r_.floatClass, r_.floatOf, static_cast<double>(*f));
        else if (const auto* text = std::get_if<std::string>(&value))
            element = newString(e, *text);
        else if (const auto* handle = std::get_if<JavaObject>(&value))
            element = javaObject(*handle);
        if (e->ExceptionCheck()) return nullptr;
        e->SetObjectArrayElement(array, static_cast<jsize>(i), element);
    }
    return array;
}

jobject JniAndroidBridge::invokeBest(JNIEnv* e, jobject members, bool constructors,
                                     std::string_view name, jobject self,
                                     const std::vector<JavaValue>& arguments,
                                     const std::string& what) {
    auto array = static_cast<jobjectArray>(members);
    if (failed(e, what)) return nullptr;
    const jsize chosen = choose(
        e, array, constructors ? r_.constructorParameters : r_.methodParameters, name, arguments);
    if (failed(e, what)) return nullptr;
    if (chosen < 0) {
        report(what, constructors ? "no public constructor takes these arguments"
                                  : "no public method takes these arguments");
        return nullptr;
    }
    jobject member = e->GetObjectArrayElement(array, chosen);
    // A public method of a class that is not public itself (an API's private implementation
    // of a public interface) can be called only this way. Trying costs nothing when refused.
    e->CallVoidMethod(member, r_.setAccessible, static_cast<jboolean>(JNI_TRUE));
    e->ExceptionClear();
    jobjectArray boxed = box(e, arguments);
    if (failed(e, what)) return nullptr;
    jobject result = constructors ? e->CallObjectMethod(member, r_.newInstance, boxed)
                                  : e->CallObjectMethod(member, r_.invoke, self, boxed);
    return failed(e, what) ? nullptr : result;
}

JavaValue JniAndroidBridge::unbox(JNIEnv* e, jobject result) {
    if (!result) return {};
    if (e->IsInstanceOf(result, r_.booleanClass))
        return e->CallBooleanMethod(result, r_.booleanValue) == JNI_TRUE;
    if (e->IsInstanceOf(result, r_.integerClass))
        return static_cast<int>(e->CallIntMethod(result, r_.intValue));
    if (e->IsInstanceOf(result, r_.floatClass))
        return static_cast<float>(e->CallFloatMethod(result, r_.floatValue));
    if (e->IsInstanceOf(result, r_.stringClass)) return stringOf(e, static_cast<jstring>(result));
    return keep(e, result);
}

// Through Java's own UTF-8 coder, not JNI's NewStringUTF: JNI's "modified UTF-8" has no
// four-byte form, so text with an emoji would be refused. Malformed bytes become U+FFFD.
jstring JniAndroidBridge::newString(JNIEnv* e, std::string_view text) {
    const auto size = static_cast<jsize>(text.size());
    jbyteArray bytes = e->NewByteArray(size);
    if (!bytes) return nullptr;
    if (size > 0)
        e->SetByteArrayRegion(bytes, 0, size, reinterpret_cast<const jbyte*>(text.data()));
    auto made =
        static_cast<jstring>(e->NewObject(r_.stringClass, r_.stringFromUtf8, bytes, r_.utf8));
    e->DeleteLocalRef(bytes);
    return made;
}

// Empty, with the exception pending, when Java fails (out of memory).
std::string JniAndroidBridge::stringOf(JNIEnv* e, jstring text) {
    auto bytes = text ? static_cast<jbyteArray>(e->CallObjectMethod(text, r_.stringToUtf8, r_.utf8))
                      : nullptr;
    if (!bytes) return {};
    std::string out(static_cast<std::size_t>(e->GetArrayLength(bytes)), '\0');
    if (!out.empty())
        e->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()),
                              reinterpret_cast<jbyte*>(out.data()));
    e->DeleteLocalRef(bytes);
    return out;
}

JavaObject JniAndroidBridge::keep(JNIEnv* e, jobject object) {
    for (const auto& [id, held] : objects_)
        if (e->IsSameObject(held, object) == JNI_TRUE) return {id};
    jobject global = e->NewGlobalRef(object);
    if (!global) return {};
    // No wrap-around in practice: the VM allows far fewer global references than 2^32.
    const std::uint32_t id = nextId_++;
    objects_.emplace(id, global);
    return {id};
}

}  // namespace engine
