// The bare chain links SimpleCheckpoint and ObjectiveComplete: ActivateNext hands the chain to
// the second child and removes the link at the end of the frame, the last link stays, and a
// scene button wired to ActivateNext by name drives it. Both link types are run through the
// same cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkpoints/checkpoint_chain.h"
#include "game/game_types.h"
#include "platform/ui/selectable.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using testworld::TestWorld;

// A chain container with `links` children carrying link type L, the first one active.
template <class L>
struct Chain {
    TestWorld w;
    engine::Ref<GameObject> container;
    std::vector<engine::Ref<GameObject>> links;

    explicit Chain(int count) {
        outrider::registerGameTypes();
        GameObject& c = w.make("Route");
        container = c;
        for (int i = 0; i < count; ++i) {
            GameObject& link = w.make("Link " + std::to_string(i + 1), &c);
            link.addComponent<L>();
            link.setActive(i == 0);
            links.emplace_back(link);
        }
        w.step();
    }
    L& link(std::size_t i) { return *links[i]->template getComponent<L>(); }
    bool gone(std::size_t i) const { return !links[i]; }
    bool active(std::size_t i) const { return links[i] && links[i]->activeSelf(); }
};

template <class L>
class ChainLinkTest : public ::testing::Test {};
using LinkTypes = ::testing::Types<outrider::SimpleCheckpoint, outrider::ObjectiveComplete>;
TYPED_TEST_SUITE(ChainLinkTest, LinkTypes);

TYPED_TEST(ChainLinkTest, OnlyChildStays) {
    Chain<TypeParam> c(1);
    c.link(0).ActivateNext();
    c.w.step(2);
    ASSERT_FALSE(c.gone(0));
    EXPECT_TRUE(c.active(0));
    EXPECT_EQ(c.container->transform().childCount(), 1u);
}

TYPED_TEST(ChainLinkTest, FirstOfThreeHandsOverToSecond) {
    Chain<TypeParam> c(3);
    c.link(0).ActivateNext();
    // Within the frame the finished link is still there and still the first child.
    EXPECT_TRUE(c.active(0));
    EXPECT_TRUE(c.active(1));
    EXPECT_FALSE(c.active(2));
    c.w.step();
    EXPECT_TRUE(c.gone(0));
    EXPECT_TRUE(c.active(1));
    EXPECT_FALSE(c.active(2));
    EXPECT_EQ(c.container->transform().child(0), &c.links[1]->transform());
}

TYPED_TEST(ChainLinkTest, SecondCallInTheSameFrameChangesNothingMore) {
    Chain<TypeParam> c(3);
    c.link(0).ActivateNext();
    c.link(0).ActivateNext();
    c.w.step();
    EXPECT_TRUE(c.gone(0));
    EXPECT_TRUE(c.active(1));
    EXPECT_FALSE(c.active(2));
    EXPECT_EQ(c.container->transform().childCount(), 2u);
    EXPECT_EQ(c.w.errorCount(), 0u);
}

TYPED_TEST(ChainLinkTest, WiredButtonAdvancesTheChainByName) {
    Chain<TypeParam> c(2);
    GameObject& buttonObject = c.w.make("Done");
    auto& button = buttonObject.template addComponent<engine::Button>();
    engine::PersistentCall call;
    call.target = *c.links[0];
    call.component = engine::typeOf<TypeParam>().name();
    call.method = "ActivateNext";
    button.onClickCalls.push_back(call);
    c.w.step();

    ASSERT_EQ(c.w.click(button), engine::ClickResult::Clicked);
    c.w.step();
    EXPECT_TRUE(c.gone(0));
    EXPECT_TRUE(c.active(1));
    EXPECT_EQ(c.w.errorCount(), 0u);
}

// Neither link reacts to a collider walking in.
TYPED_TEST(ChainLinkTest, ContactChangesNothing) {
    Chain<TypeParam> c(2);
    auto& volume = c.links[0]->template addComponent<engine::Collider>();
    volume.isTrigger = true;
    GameObject& player = c.w.make("Player");
    player.setTag("Player");
    auto& body = player.addComponent<engine::Collider>();
    c.w.beginContact(volume, body);
    c.w.stepFixed();
    c.w.step();
    EXPECT_TRUE(c.active(0));
    EXPECT_FALSE(c.active(1));
}

}  // namespace
