// The answers the engine keeps for searches that run every frame (tagged objects) and for
// lookups by type: each must follow every change that could change it, and never hand back
// an object that has gone.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "test_world.h"

namespace testworld {
namespace {

using engine::GameObject;

// Roots A (CP), B with children Hidden (CP, inactive) and C (CP).
struct TaggedScene {
    TestWorld w;
    GameObject& a = w.make("A");
    GameObject& b = w.make("B");
    GameObject& hidden = w.make("Hidden", &b);
    GameObject& c = w.make("C", &b);
    TaggedScene() {
        for (GameObject* o : {&a, &hidden, &c}) o->setTag("CP");
        hidden.setActive(false);
    }
    std::vector<GameObject*> all() { return w.engine().findAllWithTag("CP"); }
};

struct TagChange {
    const char* name;
    std::function<void(TaggedScene&)> change;
    // What findAllWithTag("CP") finds afterwards, as object names in order.
    std::vector<const char*> found;
};

class TagAnswers : public ::testing::TestWithParam<TagChange> {};

TEST_P(TagAnswers, FollowEveryChangeAfterBeingAsked) {
    const TagChange& t = GetParam();
    TaggedScene s;
    // Asked before the change, so that the answers are kept.
    ASSERT_EQ(s.w.engine().findWithTag("CP"), &s.a);
    ASSERT_EQ(s.all(), (std::vector<GameObject*>{&s.a, &s.c}));
    ASSERT_EQ(s.w.engine().findWithTag("New"), nullptr);
    t.change(s);
    std::vector<std::string> names;
    for (GameObject* o : s.all()) names.push_back(o->name());
    EXPECT_EQ(names, std::vector<std::string>(t.found.begin(), t.found.end()));
    GameObject* first = s.w.engine().findWithTag("CP");
    EXPECT_EQ(first ? first->name() : "", t.found.empty() ? "" : t.found.front());
    // A second ask, from the kept answer, says the same.
    EXPECT_EQ(s.all(), s.all());
}

INSTANTIATE_TEST_SUITE_P(
    Finding, TagAnswers,
    ::testing::Values(
        TagChange{"nothing", [](TaggedScene&) {}, {"A", "C"}},
        TagChange{"retagged", [](TaggedScene& s) { s.a.setTag("Other"); }, {"C"}},
        TagChange{"deactivated", [](TaggedScene& s) { s.a.setActive(false); }, {"C"}},
        TagChange{"parent_deactivated", [](TaggedScene& s) { s.b.setActive(false); }, {"A"}},
        TagChange{
            "activated", [](TaggedScene& s) { s.hidden.setActive(true); }, {"A", "Hidden", "C"}},
        TagChange{"root_moved_first",
                  [](TaggedScene& s) { s.b.transform().setSiblingIndex(0); },
                  {"C", "A"}},
        TagChange{"reparented",
                  [](TaggedScene& s) { s.a.transform().setParent(&s.c.transform()); },
                  {"C", "A"}},
        TagChange{"made",
                  [](TaggedScene& s) {
                      s.w.make("D").setTag("CP");
                      s.w.engine().findWithTag("New");  // asked between the two changes
                  },
                  {"A", "C", "D"}},
        TagChange{"copied",
                  [](TaggedScene& s) { s.w.engine().instantiate(s.a); },
                  {"A", "C", "A(Clone)"}},
        TagChange{"kept_across_loads",
                  [](TaggedScene& s) { s.w.engine().keepAcrossLoads(s.a); },
                  {"C", "A"}},
        // The kept answer pointed at A; A is freed at the end of the frame.
        TagChange{"removed",
                  [](TaggedScene& s) {
                      s.w.engine().destroy(s.a);
                      s.w.step();
                  },
                  {"C"}},
        TagChange{"subtree_removed",
                  [](TaggedScene& s) {
                      s.w.engine().destroy(s.b);
                      s.w.step();
                  },
                  {"A"}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// A behaviour that asks for the player every frame, as the game's do.
struct PlayerWatcher : engine::Behaviour {
    std::vector<std::string> seen;
    void update() override {
        const GameObject* player = engine().findWithTag("Player");
        seen.push_back(player ? player->name() : "-");
    }
};

TEST(TagAnswers, AnObjectRemovedInAFrameIsNotFoundInTheNext) {
    TestWorld w;
    auto& watcher = w.make("Watcher").addComponent<PlayerWatcher>();
    GameObject& first = w.make("First");
    first.setTag("Player");
    w.step();
    w.engine().destroy(first);
    w.step();                               // still there during this frame, freed at its end
    GameObject& second = w.make("Second");  // may take the freed object's place in memory
    second.setTag("Player");
    w.step();
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"First", "First", "Second"}));
}

// Lookups by type, through the answers each type keeps about its bases.
struct Base : engine::Behaviour {};
struct Derived final : Base {};
struct Other : engine::Behaviour {};
struct Talks {
    virtual ~Talks() = default;
};
struct Talker final : engine::Behaviour, Talks {};

TEST(ComponentsByType, FoundByTheirOwnTypeTheirBasesAndTheirInterfaces) {
    TestWorld w;
    GameObject& derived = w.make("Derived");
    Derived& d = derived.addComponent<Derived>();
    GameObject& base = w.make("Base");
    Base& b = base.addComponent<Base>();
    Talker& talker = base.addComponent<Talker>();
    // Twice each: the first answer is worked out, the second is the kept one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(derived.getComponent<Derived>(), &d);
        EXPECT_EQ(derived.getComponent<Base>(), &d);
        EXPECT_EQ(derived.getComponent<engine::Behaviour>(), &d);
        EXPECT_EQ(derived.getComponent<const Base>(), &d);
        EXPECT_EQ(derived.getComponent<Other>(), nullptr);
        EXPECT_EQ(derived.getComponent<Talks>(), nullptr);
        EXPECT_EQ(base.getComponent<Derived>(), nullptr);  // a Base is no Derived
        EXPECT_EQ(base.getComponent<Base>(), &b);
        EXPECT_EQ(base.getComponent<Talks>(), static_cast<Talks*>(&talker));
        EXPECT_EQ(base.getComponents<engine::Behaviour>(),
                  (std::vector<engine::Behaviour*>{&b, &talker}));
        EXPECT_EQ(base.getComponent<engine::Transform>(), &base.transform());
    }
    // One that is being removed is no longer found.
    w.engine().destroy(b);
    EXPECT_EQ(base.getComponent<Base>(), nullptr);
    EXPECT_EQ(base.getComponent<engine::Behaviour>(), &talker);
}

}  // namespace
}  // namespace testworld
