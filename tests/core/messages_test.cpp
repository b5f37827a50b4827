// Messages sent by name, the registry behind them, and contacts delivered to behaviours.
#include <gtest/gtest.h>

#include "recorder.h"
#include "test_world.h"

namespace testworld {
namespace {

using engine::GameObject;
using engine::SendOptions;
using engine::Value;

struct Door : engine::Behaviour {
    int opened = 0;
    float lastSpeed = 0;
    std::string lastText;
    bool routineRan = false;
    void Open() { ++opened; }
    void SetSpeed(float s) { lastSpeed = s; }
    void Say(const std::string& t) { lastText = t; }
    // The flag is set ahead of the first co_await, so it is already true once the routine's first
    // step has run.
    engine::Routine Swing() {
        routineRan = true;
        co_await engine::wait(1.0);
    }
    // Messages find methods by the names given here. "Door" is also the name the registry lookup
    // uses and the one printed in error lines such as "Door.SetSpeed".
    static void describe(engine::TypeInfo<Door>& t) {
        t.name("Door")
            .method("Open", &Door::Open)
            .method("SetSpeed", &Door::SetSpeed)
            .method("Say", &Door::Say)
            .method("Swing", &Door::Swing);
    }
};

// Shares the method name "Open" with Door, so a single message has two receivers of different
// types on one object.
struct Lamp : engine::Behaviour {
    int opened = 0;
    void Open() { ++opened; }
    static void describe(engine::TypeInfo<Lamp>& t) { t.name("Lamp").method("Open", &Lamp::Open); }
};

TEST(Messages, ReachEveryReceiverOnTheObjectWithTheirArgument) {
    TestWorld w;
    GameObject& o = w.make("Gate");
    auto& door = o.addComponent<Door>();
    auto& lamp = o.addComponent<Lamp>();
    lamp.setEnabled(false);  // disabled behaviours still receive messages

    EXPECT_TRUE(w.engine().sendMessage(o, "Open"));
    EXPECT_EQ(door.opened, 1);
    EXPECT_EQ(lamp.opened, 1);
    w.engine().sendMessage(o, "SetSpeed", Value(3));  // a whole number fits a float
    EXPECT_EQ(door.lastSpeed, 3.f);
    w.engine().sendMessage(o, "Say", Value(std::string("hello")));
    EXPECT_EQ(door.lastText, "hello");
    // No frame is stepped before the check below, so the flag proves that the routine's first step
    // ran inside sendMessage.
    w.engine().sendMessage(o, "Swing");  // a method that returns a routine starts it
    EXPECT_TRUE(door.routineRan);
    EXPECT_EQ(w.errorCount(), 0u);
}

TEST(Messages, MissingReceiversAndBadArgumentsAreLoggedAndTheCallerGoesOn) {
    struct Case {
        const char* what;
        bool active;
        const char* method;
        Value argument;
        SendOptions options;
        // What sendMessage returns. It tells whether a receiver was found, not whether the call
        // worked: the wrong-argument row expects true together with an error line.
        bool received;
        const char* line;  // expected error fragment; null: silent
    };
    const Case cases[] = {
        {"required, none",
         true,
         "Close",
         {},
         SendOptions::RequireReceiver,
         false,
         "SendMessage Close has no receiver on 'Gate'"},
        {"not required, none", true, "Close", {}, SendOptions::DontRequireReceiver, false, nullptr},
        {"inactive target",
         false,
         "Open",
         {},
         SendOptions::RequireReceiver,
         false,
         "SendMessage Open has no receiver on 'Gate'"},
        {"wrong argument", true, "SetSpeed", Value(std::string("fast")),
         SendOptions::RequireReceiver, true,
         "error in Door.SetSpeed on 'Gate': argument is text, the method takes float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each row, since an error logged by an earlier row would break the zero
        // count expected of a silent one.
        TestWorld w;
        GameObject& o = w.make("Gate");
        o.addComponent<Door>();
        // In the inactive row Door does have an Open method, yet the message must be reported as
        // having no receiver.
        o.setActive(c.active);
        EXPECT_EQ(w.engine().sendMessage(o, c.method, c.argument, c.options), c.received);
        if (c.line)
            EXPECT_TRUE(w.loggedPart(c.line));
        else
            EXPECT_EQ(w.errorCount(), 0u);
    }
}

TEST(Registry, DescribesFieldsForScenesAndFindsTypesByName) {
    // Registered here so that the lookup by name doesn't depend on another test having run first.
    engine::TypeRegistry::global().add<Door>();
    const engine::TypeDesc* door = engine::TypeRegistry::global().find("Door");
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->isBehaviour());
    EXPECT_NE(door->method("Open"), nullptr);
    EXPECT_EQ(door->method("Opn"), nullptr);
    EXPECT_EQ(door->hooks(), 0u);  // no per-frame hooks: costs nothing per frame
    // The mask must equal exactly these three hooks. Recorder also overrides awake, start and the
    // contact hooks, and those don't show in it.
    EXPECT_EQ(engine::typeOf<Recorder>().hooks(),
              engine::kHookUpdate | engine::kHookFixedUpdate | engine::kHookLateUpdate);

    const engine::TypeDesc& collider = engine::typeOf<engine::Collider>();
    ASSERT_NE(collider.field("isTrigger"), nullptr);
    EXPECT_EQ(collider.field("isTrigger")->codec->kind(), engine::FieldKind::Bool);

    TestWorld w;
    GameObject& o = w.make("Made");
    // Makes the component from its description alone, as code that knows just the type's name
    // would. The address check shows that it was really attached to the object.
    engine::Component& made = door->create(o);
    EXPECT_EQ(&made, o.getComponent<Door>());
}

TEST(Contacts, EnterStayExitReachBothSidesAndExitComesWhenASideGoes) {
    // Declared before the world so that it is destroyed after it: the recorders may still write
    // onDestroy while the world is torn down.
    Journal j;
    TestWorld w;
    GameObject& zone = w.make("Zone");
    auto& trigger = zone.addComponent<engine::Collider>();
    trigger.isTrigger = true;
    GameObject& player = w.make("Player");
    auto& body = player.addComponent<engine::Collider>();
    w.engine().time().setFixedDeltaTime(1.0 / 60.0);  // one fixed step per frame
    recordOn(zone, j, "zone").setEnabled(false);      // contact hooks reach disabled behaviours too
    recordOn(player, j, "player");
    // Gets waking and starting over with before the contact begins, and the journal is cleared of
    // those lines.
    w.step();
    j.clear();

    w.beginContact(trigger, body);
    // With one fixed step per frame, the first frame delivers enter and the second delivers stay.
    w.step(2);
    w.endContact(trigger, body);
    w.step();
    // The player's recorder also journals its per-frame hooks, so the contact lines are picked out
    // by their words. The labels "zone" and "player" contain none of those words.
    auto contacts = [&] {
        Journal only;
        for (auto& line : j)
            if (line.find("enter") != std::string::npos || line.find("stay") != std::string::npos ||
                line.find("exit") != std::string::npos)
                only.push_back(line);
        return only;
    };
    EXPECT_EQ(contacts(), (Journal{"zone:enter Player", "player:enter Zone", "zone:stay Player",
                                   "player:stay Zone", "zone:exit Player", "player:exit Zone"}));

    j.clear();
    // This contact is never ended by a call to endContact, so the exit the zone hears can come
    // only from the player's removal.
    w.beginContact(trigger, body);
    w.step();
    w.engine().destroy(player);
    w.step();
    // The removed side hears its last stay in its last frame; the side that stays hears the exit.
    EXPECT_EQ(contacts(), (Journal{"zone:enter Player", "player:enter Zone", "zone:stay Player",
                                   "player:stay Zone", "zone:exit Player"}));
}

}  // namespace
}  // namespace testworld
