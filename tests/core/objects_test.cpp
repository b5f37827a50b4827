// Handles, finding objects, copies of templates, and the transform hierarchy.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "recorder.h"
#include "test_world.h"

namespace testworld {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;

// True when each of the three components differs by less than 1e-4. Poses pass through rotations
// and scales in floating point, so exact equality would be too strict.
bool near(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST(Handles, TestFalseOnceRemovedAndStayDeadWhenTheSlotIsReused) {
    TestWorld w;
    GameObject& first = w.make("First");
    Ref<GameObject> old(first);
    // A handle to a component of the object, to show that removing the object kills its
    // components' handles too.
    Ref<Transform> oldTransform(first.transform());
    w.engine().destroy(first);
    // Removal waits for the end of the frame, so the handles are checked after a step.
    w.step();
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldTransform);
    EXPECT_EQ(old.get(), nullptr);
    GameObject& second = w.make("Second");  // takes the freed slots
    // Without this the test would prove little: the old handle must stay dead even though a live
    // object now sits in the very slot it names.
    EXPECT_EQ(second.id().slot, old.id().slot);
    EXPECT_FALSE(old);
    // Using the dead handle must throw instead of quietly reaching the second object.
    EXPECT_THROW(old->name(), engine::EngineError);
    EXPECT_EQ(Ref<GameObject>(second)->name(), "Second");
}

// Carries one field for each kind of reference a copy has to deal with: its own object, a child's
// transform, a behaviour on another object and an object outside the tree, then handles inside a
// vector and inside the structs of a vector.
struct Holder : engine::Behaviour {
    Ref<GameObject> self;
    Ref<Transform> child;
    Ref<Holder> sibling;
    Ref<GameObject> outside;
    int hp = 10;
    std::vector<Ref<Transform>> route;
    // Has a description of its own, through which the handle inside each vector element can be
    // reached when the steps are copied.
    struct Step {
        Ref<GameObject> marker;
        float wait = 0;
        static void describe(engine::TypeInfo<Step>& t) {
            t.name("Step").field("marker", &Step::marker).field("wait", &Step::wait);
        }
    };
    std::vector<Step> steps;
    // Left out of describe below, so a copy keeps the initial 0 whatever the template holds.
    int notDescribed = 0;
    static void describe(engine::TypeInfo<Holder>& t) {
        t.name("Holder")
            .field("self", &Holder::self)
            .field("child", &Holder::child)
            .field("sibling", &Holder::sibling)
            .field("outside", &Holder::outside)
            .field("hp", &Holder::hp)
            .field("route", &Holder::route)
            .field("steps", &Holder::steps);
    }
};

TEST(Instantiate, CopiesFieldsAndPointsReferencesInsideTheCopyAtTheCopy) {
    TestWorld w;
    GameObject& world = w.make("Outside");
    GameObject& tmpl = w.make("Enemy");
    tmpl.setTag("Enemy");
    GameObject& gun = w.make("Gun", &tmpl);
    gun.transform().setLocalPosition({0, 1, 0});
    auto& h = tmpl.addComponent<Holder>();
    auto& h2 = gun.addComponent<Holder>();
    h.self = tmpl;
    h.child = gun.transform();
    h.sibling = h2;
    h.outside = world;
    h.hp = 42;
    h.notDescribed = 7;
    // One handle points into the copied tree and one out of it, so each element has to be decided
    // by itself. The steps below mix them the same way.
    h.route = {gun.transform(), world.transform()};
    h.steps = {{gun, 1.5f}, {world, 2.f}};
    // The enabled state isn't among the described fields, yet the copy must carry it over as well.
    h2.setEnabled(false);

    // The quaternion takes w first, so this is no rotation. With the root at (5, 0, 0) and the gun
    // at (0, 1, 0) within it, the copied gun must stand at (5, 1, 0).
    GameObject& copy = w.engine().instantiate(tmpl, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy.name(), "Enemy(Clone)");
    EXPECT_EQ(copy.tag(), "Enemy");
    ASSERT_EQ(copy.transform().childCount(), 1u);
    GameObject& copiedGun = copy.transform().child(0)->gameObject();
    EXPECT_EQ(copiedGun.name(), "Gun");  // only the root carries the copy suffix
    EXPECT_TRUE(near(copiedGun.transform().position(), {5, 1, 0}));

    auto* c = copy.getComponent<Holder>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->self.get(), &copy);
    EXPECT_EQ(c->child.get(), &copiedGun.transform());
    // The template's handle names the Holder on the gun, so the copy's must name the Holder on the
    // copied gun, not the one on the copied root.
    EXPECT_EQ(c->sibling.get(), copiedGun.getComponent<Holder>());
    EXPECT_EQ(c->outside.get(), &world);  // outside the copied tree: unchanged
    EXPECT_EQ(c->hp, 42);
    EXPECT_EQ(c->notDescribed, 0);  // only described fields are copied
    ASSERT_EQ(c->route.size(), 2u);
    EXPECT_EQ(c->route[0].get(), &copiedGun.transform());
    EXPECT_EQ(c->route[1].get(), &world.transform());
    ASSERT_EQ(c->steps.size(), 2u);
    EXPECT_EQ(c->steps[0].marker.get(), &copiedGun);
    EXPECT_EQ(c->steps[0].wait, 1.5f);
    EXPECT_FALSE(copiedGun.getComponent<Holder>()->enabled());
    // The template is untouched.
    EXPECT_EQ(h.self.get(), &tmpl);
}

// The count is static, so it takes in the wakings of copies too. It also carries over between
// worlds, so a test must reset it before counting.
struct Woken : engine::Behaviour {
    static inline int awakes = 0;
    void awake() override { ++awakes; }
};

TEST(Instantiate, CopyWakesAtOnceAndAnInactiveTemplateGivesASleepingCopy) {
    TestWorld w;
    GameObject& tmpl = w.make("Spark");
    tmpl.addComponent<Woken>();
    // The template is active and woke when the behaviour was added; resetting here leaves just the
    // copy's waking to count.
    Woken::awakes = 0;
    GameObject& copy = w.engine().instantiate(tmpl);
    EXPECT_EQ(Woken::awakes, 1);
    EXPECT_TRUE(copy.activeInHierarchy());

    // The template has already woken by now, but its copy has not: the copy's own awake must wait
    // until it is first activated.
    tmpl.setActive(false);
    GameObject& sleeping = w.engine().instantiate(tmpl);
    EXPECT_FALSE(sleeping.activeSelf());
    EXPECT_EQ(Woken::awakes, 1);
    sleeping.setActive(true);
    EXPECT_EQ(Woken::awakes, 2);
}

TEST(Finding, ByTagNameAndTypeSeeOnlyActiveObjectsInHierarchyOrder) {
    TestWorld w;
    GameObject& a = w.make("A");
    GameObject& b = w.make("B");
    // Made before C under the same parent, so it comes first in hierarchy order. That decides
    // which Holder is found once inactive objects are included.
    GameObject& hidden = w.make("Hidden", &b);
    GameObject& c = w.make("C", &b);
    for (GameObject* o : {&a, &hidden, &c}) o->setTag("CP");
    hidden.setActive(false);
    hidden.addComponent<Holder>();
    c.addComponent<Holder>();

    EXPECT_EQ(w.engine().findWithTag("CP"), &a);
    EXPECT_EQ(w.engine().findAllWithTag("CP"), (std::vector<GameObject*>{&a, &c}));
    EXPECT_EQ(w.engine().findWithTag("Nobody"), nullptr);
    EXPECT_EQ(w.engine().find("Hidden"), nullptr);
    EXPECT_EQ(w.engine().find("C"), &c);
    EXPECT_EQ(w.engine().findObjectOfType<Holder>(), c.getComponent<Holder>());
    EXPECT_EQ(w.engine().findObjectOfType<Holder>(true), hidden.getComponent<Holder>());
    EXPECT_EQ(b.getComponentsInChildren<Holder>().size(), 1u);
    EXPECT_EQ(b.getComponentsInChildren<Holder>(true).size(), 2u);
    // The search begins at the object itself, so it gives C's own transform and not B's.
    EXPECT_EQ(c.getComponentInParent<Transform>(), &c.transform());
    EXPECT_EQ(b.transform().find("C"), &c.transform());
    EXPECT_EQ(w.engine().findObjectsOfType<Holder>().size(), 1u);
}

TEST(Transforms, ReparentingKeepsTheWorldPoseAndRefusesCycles) {
    TestWorld w;
    GameObject& parent = w.make("Parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& o = w.make("O");
    o.transform().setPosition({10, 0, 5});

    EXPECT_TRUE(o.transform().setParent(&parent.transform()));
    EXPECT_TRUE(near(o.transform().position(), {10, 0, 5}));
    EXPECT_TRUE(near(o.transform().lossyScale(), {1, 1, 1}));
    // The world offset from the parent is (0, 0, 5). Undoing the parent's 90 degree turn about y
    // gives (-5, 0, 0), and dividing by its scale of 2 gives (-2.5, 0, 0).
    EXPECT_TRUE(near(o.transform().localPosition(), {-2.5f, 0, 0}));
    EXPECT_EQ(o.transform().root().gameObject().name(), "Parent");

    // O is already a child of Parent, so this would close a loop. The call returns false and logs
    // a line.
    EXPECT_FALSE(parent.transform().setParent(&o.transform()));
    EXPECT_TRUE(w.loggedPart("setParent on 'Parent'"));

    // With false the local pose is kept instead of the world pose, so the old local position
    // (-2.5, 0, 0) becomes the world position.
    o.transform().setParent(nullptr, false);
    EXPECT_TRUE(near(o.transform().position(), {-2.5f, 0, 0}));
}

TEST(Transforms, SiblingIndexEulerAnglesAndDirections) {
    TestWorld w;
    GameObject& box = w.make("Chain");
    GameObject& first = w.make("1", &box);
    GameObject& second = w.make("2", &box);
    GameObject& third = w.make("3", &box);
    EXPECT_EQ(third.transform().siblingIndex(), 2u);
    // Moving the last child to the front shifts the others back by one: "1" goes from index 0 to 1
    // and "2" from 1 to 2.
    third.transform().setSiblingIndex(0);
    EXPECT_EQ(box.transform().child(0), &third.transform());
    EXPECT_EQ(first.transform().siblingIndex(), 1u);
    EXPECT_EQ(second.transform().siblingIndex(), 2u);
    EXPECT_EQ(box.transform().siblingIndex(), 0u);  // among the scene's roots

    const glm::vec3 angles[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 10}, {350, 200, 5}, {90, 0, 0}};
    for (glm::vec3 a : angles) {
        first.transform().setEulerAngles(a);
        // The angles read back may be other numbers for the same rotation, above all with x at 90,
        // so they are set again and directions are compared, not angles.
        const glm::vec3 back = first.transform().eulerAngles();
        first.transform().setEulerAngles(back);
        EXPECT_TRUE(
            near(first.transform().forward(), first.transform().rotation() * glm::vec3(0, 0, 1)));
        // Gets the original angles once, with no reading back, and so serves as the reference for
        // the round trip.
        GameObject& probe = w.make("probe");
        probe.transform().setEulerAngles(a);
        EXPECT_TRUE(near(probe.transform().forward(), first.transform().forward()))
            << a.x << " " << a.y;
    }
    first.transform().setEulerAngles({0, 90, 0});
    EXPECT_TRUE(near(first.transform().forward(), {1, 0, 0}));  // +90 about y turns +z to +x
    // The direction of lookAt depends on where the object stands. From the origin, the target (0,
    // 0, -4) gives the unit direction (0, 0, -1).
    first.transform().setPosition({0, 0, 0});
    first.transform().lookAt({0, 0, -4});
    EXPECT_TRUE(near(first.transform().forward(), {0, 0, -1}));
}

}  // namespace
}  // namespace testworld
