/*
 * Answers Android calls from a small in-memory model of intents and one host activity. The four
 * overridden calls each append a line to `calls_` first, then work on the model or end in
 * `unknown`, which logs an error and gives back an empty value. Handles are one-based positions in
 * `objects_`, which only grows, so a handle keeps naming the same object. An intent made by
 * `newObject` is filled through `call`, using names read with `getStatic`, and `startActivity`
 * turns its contents into one line in `started_` and the log.
 */
#include "platform/app/recording_android_bridge.h"

#include "platform/core/log.h"
#include "platform/core/number_text.h"

namespace engine {

namespace {

constexpr std::string_view kIntentClass = "android.content.Intent";

// The static fields of android.content.Intent an intent is made with, and their values.
const std::map<std::string, std::string, std::less<>>& intentFields() {
    // The transparent `std::less<>` lets `find` take a `string_view` without building a
    // `std::string` for the lookup.
    static const std::map<std::string, std::string, std::less<>> fields = {
        {"ACTION_SEND", "android.intent.action.SEND"},
        {"ACTION_VIEW", "android.intent.action.VIEW"},
        {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
        {"EXTRA_TEXT", "android.intent.extra.TEXT"},
    };
    return fields;
}

// The separator goes before every argument but the first, so no arguments give an empty text, and
// the string `a` followed by the int 3 gives `"a", 3`.
std::string argumentList(const std::vector<JavaValue>& arguments) {
    std::string text;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) text += ", ";
        text += describe(arguments[i]);
    }
    return text;
}

// Null covers both an index past the end and an argument of another type, so callers need one
// test. The pointer refers into `arguments` and lasts no longer than that vector.
const std::string* textAt(const std::vector<JavaValue>& arguments, std::size_t i) {
    return i < arguments.size() ? std::get_if<std::string>(&arguments[i]) : nullptr;
}

}  // namespace

std::string describe(const JavaValue& value) {
    struct Describe {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return shortNumber(f); }
        std::string operator()(const std::string& s) const { return '"' + s + '"'; }
        // A null handle prints the same as an empty value, so the recorded line does not tell the
        // two apart.
        std::string operator()(JavaObject o) const {
            return o ? "object#" + std::to_string(o.id) : "null";
        }
    };
    return std::visit(Describe{}, value);
}

JavaClass RecordingAndroidBridge::findClass(std::string_view name) {
    calls_.push_back("findClass " + std::string(name));
    if (name == kIntentClass || name == kHostActivityClass) return {std::string(name)};
    unknown("no Java class '" + std::string(name) + "'");
    // The nameless class matches neither branch in `getStatic`, so reading a field from it logs a
    // second error instead of finding something by chance.
    return {};
}

JavaObject RecordingAndroidBridge::newObject(std::string_view className,
                                             std::vector<JavaValue> arguments) {
    calls_.push_back("newObject " + std::string(className) + "(" + argumentList(arguments) + ")");
    // Only the constructor without arguments is modelled; an intent gets its contents through the
    // setters in `call`.
    if (className != kIntentClass || !arguments.empty()) {
        unknown("no constructor " + std::string(className) + "(" + argumentList(arguments) + ")");
        return {};
    }
    objects_.push_back({std::string(className), {}, {}, {}});
    // The size after the push is the handle: the first object sits at index 0 and gets id 1, which
    // keeps 0 free for null.
    return {static_cast<std::uint32_t>(objects_.size())};
}

JavaValue RecordingAndroidBridge::getStatic(const JavaClass& type, std::string_view field) {
    calls_.push_back("getStatic " + type.name + "." + std::string(field));
    if (type.name == kIntentClass) {
        const auto& fields = intentFields();
        if (auto it = fields.find(field); it != fields.end()) return it->second;
    } else if (type.name == kHostActivityClass && field == kCurrentActivityField) {
        // One running activity for the whole run.
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i].className == kHostActivityClass)
                return JavaObject{static_cast<std::uint32_t>(i + 1)};
        // Reached only while no activity exists; later requests find this entry in the loop above.
        // It shares the numbering with intents, so after one intent it becomes object#2.
        objects_.push_back({std::string(kHostActivityClass), {}, {}, {}});
        return JavaObject{static_cast<std::uint32_t>(objects_.size())};
    }
    return unknown("no static field " + type.name + "." + std::string(field));
}

JavaValue RecordingAndroidBridge::call(JavaObject target, std::string_view method,
                                       std::vector<JavaValue> arguments) {
    // Recorded before the target is looked up, so calls that fail below still show up in
    // `calls()`.
    calls_.push_back("call " + describe(target) + "." + std::string(method) + "(" +
                     argumentList(arguments) + ")");
    // Points into `objects_`, so nothing may be added to that vector while `self` or `intent` is
    // in use.
    Object* self = object(target);
    if (!self) return unknown("call of " + std::string(method) + " on a null object");
    if (self->className == kIntentClass) {
        const std::string* first = textAt(arguments, 0);
        // The argument count is checked along with the type, so a call with an extra argument ends
        // in `unknown` instead of being half accepted.
        if (method == "setAction" && first && arguments.size() == 1) {
            self->action = *first;
            // The setters hand back their target, as Android's own do, so calls can be chained.
            return target;
        }
        if (method == "setType" && first && arguments.size() == 1) {
            self->type = *first;
            return target;
        }
        if (const std::string* second = textAt(arguments, 1);
            method == "putExtra" && first && second && arguments.size() == 2) {
            // A repeated key replaces the earlier text.
            self->extras[*first] = *second;
            return target;
        }
    } else if (self->className == kHostActivityClass && method == "startActivity" &&
               arguments.size() == 1) {
        const JavaObject* intentHandle = std::get_if<JavaObject>(&arguments[0]);
        const Object* intent = intentHandle ? object(*intentHandle) : nullptr;
        if (intent && intent->className == kIntentClass) {
            auto extra = [&](const char* field) {
                // An extra that was never set prints as (none), while one set to an empty text
                // prints as a pair of quotes. `at` throws for a name missing from the table, so
                // `field` must be one of its keys.
                auto it = intent->extras.find(intentFields().at(field));
                return it == intent->extras.end() ? std::string("(none)") : '"' + it->second + '"';
            };
            started_.push_back("start intent: action " + intent->action + ", type " + intent->type +
                               ", subject " + extra("EXTRA_SUBJECT") + ", text " +
                               extra("EXTRA_TEXT"));
            log_.info(started_.back());
            // Success returns the same empty value as `unknown` does; the difference shows in
            // `started_` and the log.
            return {};
        }
    }
    return unknown("no method " + self->className + "." + std::string(method) + "(" +
                   argumentList(arguments) + ")");
}

// Accepts ids from 1 to the number of objects, and gives null for a null handle or a larger id.
RecordingAndroidBridge::Object* RecordingAndroidBridge::object(JavaObject handle) {
    return handle && handle.id <= objects_.size() ? &objects_[handle.id - 1] : nullptr;
}

JavaValue RecordingAndroidBridge::unknown(const std::string& what) {
    log_.error("Android bridge: " + what);
    return {};
}

}  // namespace engine
