/*
 * Keeps one character card in step with the store. At start a card binds its buttons, seeds
 * missing keys and sets its buy button; onUnlock then moves coins from the stored balance to the
 * card's own key, and OnPlay records the choice and leaves the scene. Cards affect each other
 * through that balance and the CharacterSelection record, so a purchase on one re-checks the rest.
 * checkCard, attached in describe, tests the layout and the names these steps rely on.
 */
#include "frontend/charactere.h"

#include <string>
#include <vector>

#include "frontend/play_when_owned.h"
#include "game_common/content_rules.h"
#include "game_common/scene_names.h"
#include "game_common/store_keys.h"
#include "mission/lvl.h"
#include "platform/core/engine.h"
#include "platform/packages/ads/adverts.h"
#include "platform/store/store.h"

namespace outrider {

namespace {

constexpr const char* kCoinsText = "CoinsText";

// Switches the button's whole object off or on, unlike checkAffordable, which leaves the button in
// place and only stops it taking clicks.
void setActive(const engine::Ref<engine::Button>& button, bool active) {
    if (button) button->gameObject().setActive(active);
}

// Relies on a card's start having put the label in the shared record; without a label the balance
// is just not shown.
void showBalance(engine::Engine& e, int balance) {
    if (const auto& label = e.record<CharacterSelection>().CoinScore)
        label->text = std::to_string(balance);
}

// The first object named `name` under `object`, itself included.
const engine::GameObject* findNamed(const engine::GameObject& object, std::string_view name) {
    if (object.name() == name) return &object;
    const engine::Transform& t = object.transform();
    // Depth first in sibling order: a match deep under the first child wins over a direct second
    // child.
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (const engine::GameObject* found = findNamed(t.child(i)->gameObject(), name))
            return found;
    return nullptr;
}

// Content rule: the card's references, a price that cannot add coins, and a key of its own
// (the object's name: distinct from every other card's and from the game's fixed keys). With
// the whole scene at hand, the first card also checks for the coin label.
void checkCard(const Charactere& self, engine::RuleReport& report) {
    rules::sceneLoadedByName(kLoadingScene, "Charactere", report);
    rules::assigned(self.PriceText, "PriceText", report);
    rules::assigned(self.Unlock, "Unlock", report);
    // A free card needs no gate, since owned() is true for it from the outset.
    if (rules::assigned(self.Play, "Play", report) && self.Price > 0) {
        const auto* gate = self.Play->gameObject().getComponent<PlayWhenOwned>();
        if (!gate || gate->card.get() != &self)
            report.problem("Play", "'" + self.Play->gameObject().name() +
                                       "' takes clicks while the card is locked, so the "
                                       "character could be played without being bought (give "
                                       "it a PlayWhenOwned whose card is this one)");
    }
    // With 100 coins and a price of -50, onUnlock's balance test would pass and leave 150.
    if (self.Price < 0)
        report.problem("Price",
                       std::to_string(self.Price) + "; a negative price would add coins on unlock");

    const std::string& key = self.gameObject().name();
    if (rules::isPersistentKey(key))
        report.problem("", "card name '" + key +
                               "' is a persistent key of the game; a card's name is its "
                               "unlock key");

    // Level objects' names are their completion keys in the same store.
    if (const auto* gameplay = report.rootsOfScene(kGameplayScene)) {
        for (const engine::GameObject* root : *gameplay)
            for (const lvl* levels : root->getComponentsInChildren<lvl>(true))
                for (const auto& level : levels->lvls)
                    if (level && level->name() == key)
                        report.problem("", "card name '" + key +
                                               "' is also the name of a level in " +
                                               kGameplayScene +
                                               "; both are keys in the store, so winning that "
                                               "level would unlock the card");
    }

    // The checks from here on compare cards with each other, so they need the scene's roots and
    // are skipped without them.
    const std::vector<engine::GameObject*>* roots = report.sceneRoots();
    if (!roots) return;
    std::vector<const Charactere*> cards;
    for (const engine::GameObject* root : *roots)
        for (const Charactere* card : root->getComponentsInChildren<Charactere>(true))
            cards.push_back(card);
    // Looks only at cards listed before this one, so of two cards with the same name just the
    // later one reports the clash.
    for (const Charactere* earlier : cards) {
        if (earlier == &self) break;
        // Tested before the names: two cards on one object share its name as well and would
        // otherwise get the message meant for separate objects.
        if (&earlier->gameObject() == &self.gameObject()) {
            report.problem("", "a second Charactere on '" + key +
                                   "'; both would use the object's name as their unlock key");
            break;
        }
        if (earlier->gameObject().name() == key) {
            report.problem("", "card name '" + key +
                                   "' is used by another card too; a card's name is its "
                                   "unlock key");
            break;
        }
    }
    // Only the scene's first card goes on, so a missing label is reported once and not by every
    // card.
    if (cards.empty() || cards.front() != &self) return;
    for (const engine::GameObject* root : *roots)
        if (const engine::GameObject* label = findNamed(*root, kCoinsText))
            if (label->getComponent<engine::Text>()) return;
    report.problem("", std::string("this scene has no object named '") + kCoinsText +
                           "' with a Text; the cards show the coin balance there");
}

}  // namespace

void Charactere::describe(engine::TypeInfo<Charactere>& t) {
    t.name("Charactere")
        .field("Price", &Charactere::Price)
        .field("PriceText", &Charactere::PriceText)
        .field("Unlock", &Charactere::Unlock)
        .field("Play", &Charactere::Play)
        .method("onUnlock", &Charactere::onUnlock)
        .method("OnPlay", &Charactere::OnPlay)
        .rule(checkCard);
}

// The price is tested first, so a free card is owned even when its key holds 0 or there is no
// store.
bool Charactere::owned() const {
    return Price == 0 || unlocked();
}

bool Charactere::unlocked() const {
    const auto* store = engine().findService<engine::Store>();
    return store && store->getInt(gameObject().name()) != 0;
}

// The comparison is strict: with 100 coins a card priced 100 stays clickable and one priced 101
// does not.
void Charactere::checkAffordable(int balance) const {
    if (Unlock && !unlocked() && balance < Price) Unlock->interactable = false;
}

void Charactere::start() {
    engine::Engine& e = engine();
    // The record outlives the scene, so each start replaces whatever label an earlier visit left
    // there.
    engine::GameObject* label = e.find(kCoinsText);
    e.record<CharacterSelection>().CoinScore =
        label ? label->getComponent<engine::Text>() : nullptr;

    // Bound before the store is looked up, so the play button works without one; onUnlock makes
    // its own check.
    if (Unlock) Unlock->onClick.addListener(*this, &Charactere::onUnlock);
    if (Play) Play->onClick.addListener(*this, &Charactere::OnPlay);
    if (PriceText) PriceText->text = std::to_string(Price);

    auto* store = e.findService<engine::Store>();
    if (!store) return;
    const std::string& key = gameObject().name();
    // A known card shows its buy button only while its key is 0; on a first visit the key is
    // created as 0 and the button stays as the scene has it.
    if (store->hasKey(key))
        setActive(Unlock, store->getInt(key) == 0);
    else
        store->setInt(key, 0);
    // Written only when absent, so coins already earned survive.
    if (!store->hasKey(kScoreKey)) store->setInt(kScoreKey, 0);

    const int balance = store->getInt(kScoreKey);
    checkAffordable(balance);
    showBalance(e, balance);
    // Has to come after the key test above: a free card's key can stay 0, which would have
    // switched its buy button on again.
    if (Price == 0) setActive(Unlock, false);
}

void Charactere::onUnlock() {
    engine::Engine& e = engine();
    auto* store = e.findService<engine::Store>();
    if (!store) return;
    const std::string& key = gameObject().name();
    // A card is paid for once, and only from coins the player has.
    if (store->getInt(key) != 0) return;
    // Read afresh from the store, because another card may have spent coins since this one
    // started.
    const int balance = store->getInt(kScoreKey);
    if (balance < Price) {
        checkAffordable(balance);
        return;
    }
    // 120 coins and a price of 100 leave 20; the test above keeps the result from going below 0.
    const int left = balance - Price;
    store->setInt(kScoreKey, left);
    // Stored before the loop below, whose pass over this same card then finds it unlocked and
    // leaves it alone.
    store->setInt(key, 1);
    setActive(Unlock, false);

    showBalance(e, left);
    // With 20 coins left, a locked card priced 50 stops taking clicks while one priced 20 still
    // does.
    for (const Charactere* card : e.findObjectsOfType<Charactere>(true))
        card->checkAffordable(left);
}

void Charactere::OnPlay() {
    engine::Engine& e = engine();
    // Adverts are optional: without the service the play goes straight on.
    if (auto* ads = e.findService<engine::Adverts>())
        ads->showInterstitial(kCharacterPlayInterstitial);
    // The number comes from the layout, so reordering the cards, or adding a sibling before them,
    // changes which number each one hands over.
    e.record<CharacterSelection>().SelectedCharacter =
        static_cast<int>(gameObject().transform().siblingIndex());
    e.scenes().loadScene(kLoadingScene);
}

}  // namespace outrider
