// The Android bridge off Android: a share intent made the way the game makes one is recorded
// call by call and logged with its action, type, subject and text; a call a phone would refuse
// is an error line and a null answer, never a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/recording_android_bridge.h"
#include "platform/core/log.h"

namespace {

using engine::JavaObject;
using engine::JavaValue;

// Gives the string held in the value, or an empty string for a null, an object or another type. A
// wrong answer then shows up as a failed comparison instead of an exception from std::get.
std::string text(const JavaValue& v) {
    const std::string* s = std::get_if<std::string>(&v);
    return s ? *s : "";
}

TEST(AndroidBridge, AShareIntentIsRecordedAndLoggedWithEverythingItCarries) {
    engine::Log log;
    engine::RecordingAndroidBridge bridge(log);
    const engine::JavaClass intentClass = bridge.findClass("android.content.Intent");
    const JavaObject intent = bridge.newObject("android.content.Intent", {});
    ASSERT_TRUE(intent);
    // The argument list is evaluated before the call, so the read of ACTION_SEND is recorded ahead
    // of setAction.
    bridge.call(intent, "setAction", {bridge.getStatic(intentClass, "ACTION_SEND")});
    bridge.call(intent, "setType", {std::string("text/plain")});
    bridge.call(intent, "putExtra",
                {bridge.getStatic(intentClass, "EXTRA_SUBJECT"), std::string("Hi https://x/")});
    bridge.call(intent, "putExtra",
                {bridge.getStatic(intentClass, "EXTRA_TEXT"), std::string("https://x/")});
    // The activity is the second object the bridge hands out, after the intent, which is why the
    // recording below calls it object#2 and the intent object#1.
    const JavaValue activity =
        bridge.getStatic(bridge.findClass(engine::kHostActivityClass), "currentActivity");
    ASSERT_TRUE(std::holds_alternative<JavaObject>(activity));
    bridge.call(std::get<JavaObject>(activity), "startActivity", {intent});

    const std::string line =
        "start intent: action android.intent.action.SEND, type text/plain, subject \"Hi "
        "https://x/\", text \"https://x/\"";
    EXPECT_EQ(bridge.startedIntents(), std::vector<std::string>{line});
    EXPECT_TRUE(log.contains(line));
    EXPECT_EQ(bridge.calls().front(), "findClass android.content.Intent");
    // Index 3 follows from the order above: findClass is 0, newObject 1, the read of ACTION_SEND 2
    // and setAction 3. Adding a bridge call before this one shifts the number.
    EXPECT_EQ(bridge.calls()[3], "call object#1.setAction(\"android.intent.action.SEND\")");
    // Has to be checked before the getStatic below, which adds a record of its own and would then
    // be the last.
    EXPECT_EQ(bridge.calls().back(), "call object#2.startActivity(object#1)");
    EXPECT_EQ(text(bridge.getStatic(intentClass, "EXTRA_TEXT")), "android.intent.extra.TEXT");
}

TEST(AndroidBridge, WhatAPhoneWouldRefuseIsAnErrorLineAndANullAnswer) {
    engine::Log log;
    engine::RecordingAndroidBridge bridge(log);
    const engine::JavaClass intentClass = bridge.findClass("android.content.Intent");
    const JavaObject intent = bridge.newObject("android.content.Intent", {});
    struct Case {
        const char* name;
        JavaValue answer;
        const char* line;
    };
    // The four bridge calls run while this table is being built, so the shared log already holds
    // their error lines when the loop starts.
    const Case cases[] = {
        {"unknown static", bridge.getStatic(intentClass, "EXTRA_NOPE"),
         "Android bridge: no static field android.content.Intent.EXTRA_NOPE"},
        {"unknown method", bridge.call(intent, "setFlags", {1}),
         "Android bridge: no method android.content.Intent.setFlags(1)"},
        {"null target", bridge.call(JavaObject{}, "setType", {std::string("x")}),
         "Android bridge: call of setType on a null object"},
        {"constructor", JavaValue(bridge.newObject("android.content.Intent", {true})),
         "Android bridge: no constructor android.content.Intent(true)"},
    };
    for (const Case& c : cases) {
        // Null comes in two forms: no value at all, or an object reference that is empty. The
        // constructor case gives the second, because newObject returns a JavaObject that is
        // wrapped here.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(c.answer) ||
                    c.answer == JavaValue(JavaObject{}))
            << c.name;
        EXPECT_TRUE(log.contains(c.line)) << c.name;
    }
    EXPECT_FALSE(bridge.findClass("android.app.Nope"));
    EXPECT_TRUE(log.contains("Android bridge: no Java class 'android.app.Nope'"));
    // None of the refused calls reached startActivity, so no intent may be listed as started.
    EXPECT_TRUE(bridge.startedIntents().empty());
}

}  // namespace
