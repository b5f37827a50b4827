// Keys and virtual buttons: edges that last one frame, held state, names, default bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/key_names.h"

namespace {

using engine::Input;
using engine::Log;
using engine::LogLevel;

// One frame of a script: the events queued before it, written "+key" / "-key", and what the
// key "a" must read in it as three letters: D (down this frame), U (up this frame), H (held),
// or '.' where false.
struct Frame {
    std::vector<std::string> events;
    // The letters keep the fixed order down, up, held, so "DU." is a key tapped within the frame
    // and no longer held at its end.
    std::string expect;
};

// A named run of frames for one key. Each case gets its own Input, so its first frame starts with
// no key held and the later frames build on the earlier ones.
struct KeyCase {
    const char* name;
    std::vector<Frame> frames;
};

// Asks the three questions separately and joins the answers, so a mismatch shows in one string
// which of them was wrong.
std::string readKey(const Input& in, const std::string& key) {
    std::string s;
    s += in.getKeyDown(key) ? 'D' : '.';
    s += in.getKeyUp(key) ? 'U' : '.';
    s += in.getKey(key) ? 'H' : '.';
    return s;
}

// The first character picks the event and the rest is the key name; an entry with neither sign
// queues nothing. The list order is kept, which matters: "+a", "-a" ends released, while "-a",
// "+a" ends held.
void queue(Input& in, const std::vector<std::string>& events) {
    for (const std::string& e : events) {
        if (e[0] == '+') in.queueKeyDown(e.substr(1));
        if (e[0] == '-') in.queueKeyUp(e.substr(1));
    }
}

TEST(InputKeys, EdgesLastExactlyOneFrame) {
    const std::vector<KeyCase> cases = {
        {"press, hold, release", {{{"+a"}, "D.H"}, {{}, "..H"}, {{"-a"}, ".U."}, {{}, "..."}}},
        {"press and release in one frame", {{{"+a", "-a"}, "DU."}, {{}, "..."}}},
        {"release and press again in one frame",
         {{{"+a"}, "D.H"}, {{"-a", "+a"}, "DUH"}, {{}, "..H"}}},
        {"repeated down while held is no new edge", {{{"+a"}, "D.H"}, {{"+a", "+a"}, "..H"}}},
        {"up without down is no edge", {{{"-a"}, "..."}}},
        {"other keys do not touch it", {{{"+b", "-c"}, "..."}, {{"+a", "-b"}, "D.H"}}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        Input in(log);
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            // The events must be queued before beginFrame(), which is what turns them into the
            // edges and held state read below.
            queue(in, c.frames[f].events);
            in.beginFrame();
            EXPECT_EQ(readKey(in, "a"), c.frames[f].expect) << "frame " << f;
        }
        // Repeated downs and an up without a down are ordinary input, ignored without a log line.
        EXPECT_TRUE(log.lines().empty());
    }
}

// Queuing alone changes nothing that can be read. The event queued after the first beginFrame()
// shows up only after the second one, so all reads within a frame agree.
TEST(InputKeys, QueuedEventsWaitForTheNextFrame) {
    Log log;
    Input in(log);
    in.beginFrame();
    in.queueKeyDown("space");
    EXPECT_FALSE(in.getKey("space"));
    EXPECT_FALSE(in.getKeyDown("space"));
    in.beginFrame();
    EXPECT_TRUE(in.getKeyDown("space"));
}

TEST(InputKeys, EveryListedNameIsAKey) {
    Log log;
    Input in(log);
    // All the keys go down in one frame, so the loop below also shows that no key's event pushes
    // out another's.
    for (std::string_view name : engine::keyNames()) in.queueKeyDown(name);
    in.beginFrame();
    for (std::string_view name : engine::keyNames()) EXPECT_TRUE(in.getKeyDown(name)) << name;
    EXPECT_TRUE(log.lines().empty());
    // The keypad has its own names, so the main-row digit is not the keypad one.
    EXPECT_NE(engine::keyIndex("0"), engine::keyIndex("[0]"));
}

// Each frame uses "E" three times and "F13 " once, twelve uses over three frames, yet only two
// lines are logged: errors are counted by name, whether the name came from queuing or reading.
TEST(InputKeys, UnknownNameIsOneErrorPerNameAndReadsFalse) {
    Log log;
    Input in(log);
    for (int frame = 0; frame < 3; ++frame) {
        in.queueKeyDown("E");
        in.beginFrame();
        EXPECT_FALSE(in.getKey("E"));
        EXPECT_FALSE(in.getKeyDown("E"));
        EXPECT_FALSE(in.getKeyUp("F13 "));
    }
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    // "E" gets a hint because its lowercase form is a key name; "F13 ", with its trailing space,
    // gets the plain message.
    EXPECT_EQ(log.lines()[0].text,
              "input: unknown key name \"E\" (key names are lowercase: \"e\")");
    EXPECT_EQ(log.lines()[1].text, "input: unknown key name \"F13 \"");
    EXPECT_FALSE(in.getKey("e"));  // the real key was never pressed
}

TEST(InputButtons, DefaultBindings) {
    struct Case {
        const char* button;
        const char* key;  // nullptr: the mouse button
        // Read only when key is null; for the key cases it stays at 0 and is ignored.
        int mouse = 0;
    };
    const Case cases[] = {{"Fire1", "left ctrl"}, {"Fire1", nullptr, 0}, {"Fire2", "left alt"},
                          {"Fire2", nullptr, 1},  {"Jump", "space"},     {"Sprint", "left shift"},
                          {"Submit", "return"},   {"Cancel", "escape"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " by " +
                     (c.key ? c.key : "mouse " + std::to_string(c.mouse)));
        Log log;
        Input in(log);
        // Queues one change and begins the frame itself, so the edge can be read right after the
        // call.
        auto send = [&](bool down) {
            if (c.key) {
                down ? in.queueKeyDown(c.key) : in.queueKeyUp(c.key);
            } else {
                in.queueMouseButton(c.mouse, down);
            }
            in.beginFrame();
        };
        send(true);
        EXPECT_TRUE(in.getButtonDown(c.button));
        EXPECT_TRUE(in.getButton(c.button));
        // A frame without events: the press edge goes, the hold stays.
        in.beginFrame();
        EXPECT_FALSE(in.getButtonDown(c.button));
        EXPECT_TRUE(in.getButton(c.button));
        send(false);
        EXPECT_TRUE(in.getButtonUp(c.button));
        EXPECT_FALSE(in.getButton(c.button));
        EXPECT_TRUE(log.lines().empty());
    }
}

// A button is down while at least one of its sources is. Edges come only when it goes from no
// source to one or from the last one to none, so handing over from key to mouse to code gives a
// single press and a single release.
TEST(InputButtons, HeldWhileAnySourceIsHeld) {
    Log log;
    Input in(log);
    in.queueKeyDown("left ctrl");
    in.beginFrame();
    EXPECT_TRUE(in.getButtonDown("Fire1"));

    in.queueMouseButton(0, true);  // a second source: no second press
    in.queueKeyUp("left ctrl");    // the first one lets go: still held through the mouse
    in.beginFrame();
    EXPECT_FALSE(in.getButtonDown("Fire1"));
    EXPECT_FALSE(in.getButtonUp("Fire1"));
    EXPECT_TRUE(in.getButton("Fire1"));

    in.pressButton("Fire1");  // code is a source too
    // The mouse lets go in this frame, but the press from code was made before it and carries the
    // hold across beginFrame().
    in.queueMouseButton(0, false);
    in.beginFrame();
    EXPECT_TRUE(in.getButton("Fire1"));
    in.releaseButton("Fire1");
    // No beginFrame() is needed here: a release from code shows its edge at once, as the last
    // source is gone.
    EXPECT_TRUE(in.getButtonUp("Fire1"));
    EXPECT_FALSE(in.getButton("Fire1"));
}

TEST(InputButtons, CodePressTakesEffectAtOnceForOneFrame) {
    Log log;
    Input in(log);
    in.beginFrame();
    in.pressButton("Aim");  // e.g. from the UI event pass, before this frame's updates
    EXPECT_TRUE(in.getButtonDown("Aim"));
    EXPECT_TRUE(in.getButton("Aim"));
    in.beginFrame();
    EXPECT_FALSE(in.getButtonDown("Aim"));
    EXPECT_TRUE(in.getButton("Aim"));
    // Release, press and release again inside one frame: both edges stay set until the next
    // beginFrame(), while the held state follows the last call.
    in.releaseButton("Aim");
    in.pressButton("Aim");
    in.releaseButton("Aim");
    EXPECT_TRUE(in.getButtonDown("Aim"));
    EXPECT_TRUE(in.getButtonUp("Aim"));
    EXPECT_FALSE(in.getButton("Aim"));
    in.beginFrame();
    EXPECT_FALSE(in.getButtonDown("Aim"));
    EXPECT_FALSE(in.getButtonUp("Aim"));
    EXPECT_TRUE(log.lines().empty());
}

TEST(InputButtons, DefineButtonReplacesSourcesAndReportsBadOnes) {
    Log log;
    Input in(log);
    // False says that some source was rejected. The rest of the definition still takes effect: "j"
    // works below although "Space" and mouse button 7 were refused.
    EXPECT_FALSE(in.defineButton("Jump", {"j", "Space"}, {7}));
    EXPECT_TRUE(
        log.contains("input: unknown key name \"Space\" (key names are lowercase: \"space\")"));
    EXPECT_TRUE(log.contains("input: there is no mouse button 7 (0 to 2)"));

    in.queueKeyDown("space");  // the old source is gone
    in.beginFrame();
    EXPECT_FALSE(in.getButton("Jump"));
    // "space" is still held at this point, so a press edge from "j" also shows that "space" no
    // longer counts as a source.
    in.queueKeyDown("j");
    in.beginFrame();
    EXPECT_TRUE(in.getButtonDown("Jump"));
}

// Six reads over three frames give one error line, since a missing button is reported once for its
// name.
TEST(InputButtons, UndefinedButtonIsOneErrorPerName) {
    Log log;
    Input in(log);
    for (int frame = 0; frame < 3; ++frame) {
        in.beginFrame();
        EXPECT_FALSE(in.getButton("Fire9"));
        EXPECT_FALSE(in.getButtonDown("Fire9"));
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.mentions("button \"Fire9\" is not defined"));

    in.defineButton("Crouch", {"c"});
    // An unpressed button and an undefined one both read false; the unchanged line count is what
    // shows that "Crouch" is now defined.
    EXPECT_FALSE(in.getButton("Crouch"));
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
