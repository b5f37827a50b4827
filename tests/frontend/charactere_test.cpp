// The character cards: what a visit shows from the stored coins and unlock keys, that a
// purchase is paid only from coins the player has and leaves the label and every card's buy
// button in step with the new balance, what a later visit remembers, and which card the
// gameplay scene is told was played, and that a card's play button takes clicks only once the
// card is owned. Also the content rules that keep each card's key its own and a locked card
// from being played.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/charactere.h"
#include "frontend/play_when_owned.h"
#include "platform/core/detached_scene.h"
#include "platform/core/engine.h"
#include "platform/packages/ads/simulated_mediation.h"
#include "platform/store/store.h"
#include "platform/ui/ui_events.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using outrider::Charactere;

struct CardLayout {
    std::string name;
    int price;
    bool playGated = true;  // the play button has its PlayWhenOwned
};

// Builds three-part cards (price label, buy button, play button that follows whether the
// card is owned) under `parent`.
template <class Maker>
void buildCards(Maker&& make, GameObject& parent, const std::vector<CardLayout>& cards) {
    // The cards become children of the parent in list order, so a card's place in the list is also
    // its child index, which card(i) and SelectedCharacter both go by.
    for (const CardLayout& layout : cards) {
        GameObject& card = make(layout.name, &parent);
        auto& c = card.template addComponent<Charactere>();
        c.Price = layout.price;
        // What make returns depends on the template parameter, so the template keyword is needed
        // for addComponent<...> to be read as a template call.
        c.PriceText = make("PriceText", &card).template addComponent<engine::Text>();
        c.Unlock = make("Unlock", &card).template addComponent<engine::Button>();
        GameObject& play = make("Play", &card);
        c.Play = play.template addComponent<engine::Button>();
        // Without this gate the play button takes clicks from the start; the content rule case
        // with ungated cards is built that way.
        if (layout.playGated) play.template addComponent<outrider::PlayWhenOwned>().card = c;
    }
}

// The selection screen, entered through the scene manager so that each visit is fresh.
struct Selection {
    testworld::TestWorld w;

    explicit Selection(std::vector<CardLayout> cards) {
        // The list is captured by value because the builder runs at every later load, when the
        // constructor's argument is gone.
        w.engine().scenes().registerScene("selection", [cards](engine::Engine& e) {
            // The name matters: the cards show the balance on the object called CoinsText, and
            // label() reads it back by the same name.
            e.createObject("CoinsText").addComponent<engine::Text>();
            GameObject& parent = e.createObject("Cards");
            buildCards(
                [&](std::string n, GameObject* p) -> GameObject& {
                    return e.createObject(std::move(n), &p->transform());
                },
                parent, cards);
        });
        // A click on a play button leads to this scene, so it has to be registered; the tests look
        // only at its name.
        w.engine().scenes().registerScene("Loading",
                                          [](engine::Engine& e) { e.createObject("LoadingBar"); });
    }
    // Stored coins and keys must be set before this call, since the cards take their state from
    // the store when the screen is entered. The two frames let the switch finish and the new cards
    // settle before a test looks at them.
    void enter() {
        w.engine().scenes().loadScene("selection");
        w.step(2);
    }
    // The card played last in this engine's run (0 before any).
    int selected() { return w.engine().record<outrider::CharacterSelection>().SelectedCharacter; }
    // Finds the card anew on each call, because entering the screen again builds new card objects;
    // a reference kept across enter() would point to a removed one.
    Charactere& card(std::size_t i) {
        GameObject* parent = w.engine().find("Cards");
        return *parent->transform().child(i)->gameObject().getComponent<Charactere>();
    }
    std::string label() { return w.engine().find("CoinsText")->getComponent<engine::Text>()->text; }
};

struct Action {
    // Click: the buy button takes the click. Refused: it turns the click away. Call:
    // onUnlock from code, past the button. Reenter: leave and enter the screen again.
    enum Kind { Click, Refused, Call, Reenter } kind;
    // Index into the case's cards; Reenter does not use it.
    std::size_t card = 0;
};
struct CardState {
    // This and interactable describe the buy button, not the card itself or its play button.
    bool shown;
    bool interactable;
    // The value stored under the card's name: 1 once bought, 0 while locked. A free card also
    // stays at 0, although it can be played.
    int key;
};
struct ShopCase {
    const char* what;
    // Empty means that no Score key is stored at all, as on a first visit, which is not the same
    // as a stored 0.
    std::optional<int> storedScore;
    std::vector<std::pair<std::string, int>> storedKeys;
    std::vector<CardLayout> cards;
    std::vector<Action> actions;
    int score;
    std::string label;
    // One state for each card, in the order of cards, read after the last action.
    std::vector<CardState> after;
};

TEST(Charactere, VisitsAndPurchasesFollowTheStoredBalance) {
    using A = Action;
    // In the three-card case the Knight takes 800 of 1000 coins and leaves 200. The Archer at 600
    // then refuses clicks, while the Monk at exactly 200 still takes them: a balance equal to the
    // price is enough.
    const ShopCase cases[] = {
        {"first visit creates the keys; a card beyond the balance is shown but refuses",
         std::nullopt,
         {},
         {{"Knight", 300}},
         {},
         0,
         "0",
         {{true, false, 0}}},
        {"a free card never shows its buy button, yet gets its key",
         std::nullopt,
         {},
         {{"Farmer", 0}},
         {},
         0,
         "0",
         {{false, true, 0}}},
        {"a card unlocked earlier stays hidden",
         50,
         {{"Knight", 1}},
         {{"Knight", 300}},
         {},
         50,
         "50",
         {{false, true, 1}}},
        {"buying spends the price, unlocks and hides the button; the label follows",
         1000,
         {},
         {{"Knight", 300}},
         {{A::Click, 0}},
         700,
         "700",
         {{false, true, 1}}},
        {"the next visit remembers the purchase",
         1000,
         {},
         {{"Knight", 300}},
         {{A::Click, 0}, {A::Reenter}},
         700,
         "700",
         {{false, true, 1}}},
        {"a purchase the balance cannot cover does not happen",
         200,
         {},
         {{"Knight", 300}},
         {{A::Call, 0}},
         200,
         "200",
         {{true, false, 0}}},
        {"an unlocked card is not paid for twice",
         1000,
         {},
         {{"Knight", 300}},
         {{A::Click, 0}, {A::Call, 0}},
         700,
         "700",
         {{false, true, 1}}},
        {"after one purchase the other cards' buttons follow the lower balance",
         1000,
         {},
         {{"Knight", 800}, {"Archer", 600}, {"Monk", 200}},
         {{A::Click, 0}},
         200,
         "200",
         {{false, true, 1}, {true, false, 0}, {true, true, 0}}},
        {"a second purchase in one visit is refused once the coins are spent",
         1000,
         {},
         {{"Knight", 800}, {"Archer", 600}},
         {{A::Click, 0}, {A::Refused, 1}, {A::Call, 1}},
         200,
         "200",
         {{false, true, 1}, {true, false, 0}}},
        {"two purchases the balance covers both go through",
         1000,
         {},
         {{"Knight", 300}, {"Archer", 700}},
         {{A::Click, 1}, {A::Click, 0}},
         0,
         "0",
         {{false, true, 1}, {false, true, 1}}},
    };
    for (const ShopCase& c : cases) {
        SCOPED_TRACE(c.what);
        Selection s(c.cards);
        // Set before the screen is entered, and only when the case gives a score, so that the
        // first-visit cases really start without the key.
        if (c.storedScore) s.w.store().setInt("Score", *c.storedScore);
        for (const auto& [key, value] : c.storedKeys) s.w.store().setInt(key, value);
        s.enter();
        // buildCards sets no text, so the price found here was written by the card during the
        // visit; a free card reads "0".
        for (std::size_t i = 0; i < c.cards.size(); ++i)
            EXPECT_EQ(s.card(i).PriceText->text, std::to_string(c.cards[i].price));
        for (const Action& a : c.actions) {
            // Call goes past the button, so onUnlock has to check for itself: with 200 coins and a
            // price of 300 the balance stays 200, and a second call on a bought Knight leaves 700,
            // not 400.
            if (a.kind == A::Click)
                EXPECT_EQ(s.w.click(*s.card(a.card).Unlock), engine::ClickResult::Clicked);
            else if (a.kind == A::Refused)
                EXPECT_EQ(s.w.click(*s.card(a.card).Unlock), engine::ClickResult::NotInteractable);
            else if (a.kind == A::Call)
                s.card(a.card).onUnlock();
            else
                s.enter();
        }
        // The default is a number that no case expects, so a missing Score key fails here instead
        // of passing for a balance of 0.
        EXPECT_EQ(s.w.store().getInt("Score", -12345), c.score);
        EXPECT_EQ(s.label(), c.label);
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            SCOPED_TRACE(c.cards[i].name);
            Charactere& card = s.card(i);
            EXPECT_EQ(card.Unlock->gameObject().activeSelf(), c.after[i].shown);
            // An owned card's button is hidden but stays interactable, even when the balance is
            // below the price: with 50 coins and an owned Knight at 300 this is still true.
            EXPECT_EQ(card.Unlock->interactable, c.after[i].interactable);
            // A locked card's value is 0, so the presence of the key is checked apart from the
            // value; the first visit has to create it.
            EXPECT_TRUE(s.w.store().hasKey(c.cards[i].name));
            EXPECT_EQ(s.w.store().getInt(c.cards[i].name), c.after[i].key);
        }
        // A purchase turned down for lack of coins, or because the card is already owned, is
        // ordinary play and must leave no error line.
        EXPECT_EQ(s.w.errorCount(), 0u);
    }
}

TEST(Charactere, PlayRemembersTheCardsPlaceForTheRestOfTheRun) {
    Selection s({{"Farmer", 0}, {"Knight", 300}, {"Archer", 600}});
    s.w.store().setInt("Archer", 1);  // bought on an earlier visit
    s.enter();
    EXPECT_EQ(s.w.click(*s.card(2).Play), engine::ClickResult::Clicked);
    EXPECT_EQ(s.selected(), 2);
    const auto& records = s.w.adverts().records();
    // The advert is asked for within the click itself, as no frame has run since. ASSERT ends the
    // test here because back() on an empty list is undefined.
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().call, engine::AdvertCall::ShowInterstitial);
    EXPECT_EQ(records.back().placement, 2);
    s.w.step();
    EXPECT_EQ(s.w.engine().scenes().activeSceneName(), "Loading");

    s.enter();
    EXPECT_EQ(s.w.engine().scenes().activeSceneName(), "selection");
    EXPECT_EQ(s.selected(), 2);
    // The choice lives in the engine's record and lasts as long as that engine does; entering the
    // screen again keeps it, and nothing of it may reach the store.
    EXPECT_FALSE(s.w.store().hasKey("SelectedCharacter"));
}

// Buying has a purpose: a card with a price cannot be played until it is bought, and can be
// from the frame after the purchase.
TEST(Charactere, ALockedCardsPlayButtonTakesClicksOnlyOnceTheCardIsOwned) {
    using engine::ClickResult;
    struct Case {
        const char* what;
        std::optional<int> storedScore;
        // Empty means that the key was never stored; 1 stands for an earlier purchase.
        std::optional<int> storedKey;  // the Knight's
        ClickResult playBefore;
        // Empty where the card is already owned, since its buy button is hidden then and there is
        // nothing to click.
        std::optional<ClickResult> buy;  // a click on the buy button, then a frame
        ClickResult playAfter;
    };
    const Case cases[] = {
        {"first visit, no coins: neither buy nor play", std::nullopt, std::nullopt,
         ClickResult::NotInteractable, ClickResult::NotInteractable, ClickResult::NotInteractable},
        {"coins enough: play refused, then bought, then played", 1000, std::nullopt,
         ClickResult::NotInteractable, ClickResult::Clicked, ClickResult::Clicked},
        {"coins short of the price: play stays refused", 200, std::nullopt,
         ClickResult::NotInteractable, ClickResult::NotInteractable, ClickResult::NotInteractable},
        {"bought on an earlier visit: plays at once", 0, 1, ClickResult::Clicked, std::nullopt,
         ClickResult::Clicked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Selection s({{"Farmer", 0}, {"Knight", 300}});
        if (c.storedScore) s.w.store().setInt("Score", *c.storedScore);
        if (c.storedKey) s.w.store().setInt("Knight", *c.storedKey);
        s.enter();
        EXPECT_TRUE(s.card(0).Play->interactable);  // the free card plays from the start
        Charactere& knight = s.card(1);
        // Only refused clicks are tried at this point. One that went through would leave the
        // screen, and knight would then refer to a removed card; the owned case gets its click
        // further down.
        if (c.playBefore != ClickResult::Clicked) {
            EXPECT_EQ(s.w.click(*knight.Play), c.playBefore);
            s.w.step();
            EXPECT_EQ(s.w.engine().scenes().activeSceneName(), "selection");
        }
        if (c.buy) {
            EXPECT_EQ(s.w.click(*knight.Unlock), *c.buy);
            // The play button follows the purchase from the next frame on, so the click below has
            // to come after this step.
            s.w.step();
        }
        EXPECT_EQ(s.w.click(*knight.Play), c.playAfter);
        s.w.step();
        const bool played = c.playAfter == ClickResult::Clicked;
        EXPECT_EQ(s.w.engine().scenes().activeSceneName(), played ? "Loading" : "selection");
        // Without a play the record keeps its starting 0, which is also the Farmer's index and so
        // would say nothing.
        if (played) {
            EXPECT_EQ(s.selected(), 1);
        }
    }
}

// The content checker hands a rule the roots of the scene it checks.
class Recorder final : public engine::RuleReport {
public:
    // Keeps a reference, not a copy, so the list of roots has to outlive the recorder.
    explicit Recorder(const std::vector<GameObject*>& roots) : roots_(roots) {}
    std::vector<std::string> lines;
    void warning(std::string_view where, std::string message) override {
        // Warnings go into the same list with a prefix, so one that a case does not expect fails
        // the exact comparison.
        problem(where, "warning: " + message);
    }
    void problem(std::string_view where, std::string message) override {
        // A place and its message are joined as "place: message"; a problem of the whole scene,
        // such as the missing coin label, comes without a place and stands alone.
        lines.push_back(where.empty() ? message : std::string(where) + ": " + message);
    }
    const std::vector<GameObject*>* sceneRoots() const override { return &roots_; }

private:
    const std::vector<GameObject*>& roots_;
};

struct RuleCase {
    const char* fault;
    std::vector<CardLayout> cards;
    bool coinsText;
    // The exact lines in their order; an empty list means that the rules must stay silent.
    std::vector<std::string> problems;
};

TEST(Charactere, ContentRulesKeepEachCardsKeyItsOwn) {
    // Two cards of the same name give one line, not one for each card. In the ungated case only
    // the Knight is reported: the Farmer costs nothing, so its play button has no purchase to wait
    // for.
    const RuleCase cases[] = {
        {"sound screen", {{"Farmer", 0}, {"Knight", 300}}, true, {}},
        {"two cards, one name",
         {{"Knight", 0}, {"Knight", 300}},
         true,
         {"card name 'Knight' is used by another card too; a card's name is its unlock key"}},
        {"card named like a stored key",
         {{"Score", 300}},
         true,
         {"card name 'Score' is a persistent key of the game; a card's name is its unlock "
          "key"}},
        {"negative price",
         {{"Knight", -5}},
         true,
         {"Price: -5; a negative price would add coins on unlock"}},
        {"a card with a price whose play button does not wait for the purchase",
         {{"Farmer", 0, false}, {"Knight", 300, false}},
         true,
         {"Play: 'Play' takes clicks while the card is locked, so the character could be played "
          "without being bought (give it a PlayWhenOwned whose card is this one)"}},
        {"no coin label",
         {{"Farmer", 0}, {"Knight", 300}},
         false,
         {"this scene has no object named 'CoinsText' with a Text; the cards show the coin "
          "balance there"}},
    };
    const engine::TypeDesc& type = engine::typeOf<Charactere>();
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.fault);
        testworld::TestWorld w;
        engine::DetachedScene scene(w.engine());
        // The coin label and the cards sit below this single root, so a rule has to search down
        // from the roots to find them.
        GameObject& ui = scene.createObject("Canvas");
        if (c.coinsText)
            scene.createObject("CoinsText", &ui.transform()).addComponent<engine::Text>();
        GameObject& parent = scene.createObject("Cards", &ui.transform());
        buildCards(
            [&](std::string n, GameObject* p) -> GameObject& {
                return scene.createObject(std::move(n), &p->transform());
            },
            parent, c.cards);
        // One recorder takes the lines of all the cards in the case, so the expected list covers
        // the whole scene and a fault reported twice would show.
        Recorder r(scene.roots());
        for (Charactere* card : parent.getComponentsInChildren<Charactere>(true))
            for (const engine::RuleDesc& rule : type.rules()) rule.check(type.self(*card), r);
        EXPECT_EQ(r.lines, c.problems);
    }
}

TEST(Charactere, ContentRulesReportUnassignedReferences) {
    testworld::TestWorld w;
    engine::DetachedScene scene(w.engine());
    // A bare card with nothing set, so each of its references is empty, and the scene has no coin
    // label either.
    auto& card = scene.createObject("Knight").addComponent<Charactere>();
    Recorder r(scene.roots());
    const engine::TypeDesc& type = engine::typeOf<Charactere>();
    for (const engine::RuleDesc& rule : type.rules()) rule.check(type.self(card), r);
    // The lines come in the order in which the type lists its rules; an empty reference does not
    // keep the later rules from being checked.
    EXPECT_EQ(r.lines, (std::vector<std::string>{"PriceText: not assigned", "Unlock: not assigned",
                                                 "Play: not assigned",
                                                 "this scene has no object named 'CoinsText' "
                                                 "with a Text; the cards show the coin balance "
                                                 "there"}));
}

TEST(PlayWhenOwned, ContentRulesWantTheCardsOwnPlayButton) {
    testworld::TestWorld w;
    engine::DetachedScene scene(w.engine());
    GameObject& cardObject = scene.createObject("Knight");
    auto& card = cardObject.addComponent<Charactere>();
    card.Play = scene.createObject("Play", &cardObject.transform()).addComponent<engine::Button>();
    GameObject& other = scene.createObject("Other Play", &cardObject.transform());
    // A real button under the same card, but not the one the card holds as its Play.
    other.addComponent<engine::Button>();
    GameObject& bare = scene.createObject("No Button", &cardObject.transform());
    // Each call adds a new gate and checks only that one with a recorder of its own, so gates left
    // by earlier calls add no lines.
    const auto check = [&](GameObject& on, bool withCard) {
        auto& gate = on.addComponent<outrider::PlayWhenOwned>();
        if (withCard) gate.card = card;
        Recorder r(scene.roots());
        const engine::TypeDesc& type = engine::typeOf<outrider::PlayWhenOwned>();
        for (const engine::RuleDesc& rule : type.rules()) rule.check(type.self(gate), r);
        return r.lines;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(check(card.Play->gameObject(), true), Lines{});
    EXPECT_EQ(check(other, true),
              Lines{"card: 'Knight' has another play button; this one would follow a card it "
                    "does not play"});
    // One line only: with no Button on the object, the question of whether it is the card's own
    // play button does not come up.
    EXPECT_EQ(check(bare, true), Lines{"'No Button' has no Button to keep locked"});
    // This object is not the card's play button either, but with no card assigned there is nothing
    // to compare it with, so only the empty reference is reported.
    EXPECT_EQ(check(other, false), Lines{"card: not assigned"});
}

}  // namespace
