#pragma once
// One character card of the selection screen: its price label, its buy button and its
// play button. Coins are the stored "Score"; a card's own object name is the stored key that
// says whether it is unlocked (0 locked, anything else unlocked), so card names must be
// distinct and must not be any other key the game stores.
//
// Buying spends the price only when the balance covers it; afterwards the shared coin label
// shows the new balance and every card's buy button is checked against it again, so a card
// that was affordable before another purchase no longer takes a click it cannot pay for.
// Playing remembers the card's place among its siblings for the gameplay scene (in memory,
// for the rest of the engine's run: CharacterSelection), shows an interstitial and opens the
// loading scene. The card never refuses a play itself: a card with a price keeps its play button
// locked until it is bought through the layout, with a `PlayWhenOwned` on that button
// (play_when_owned.h).
#include "platform/core/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace outrider {

// What the selection screen shares, one per engine (`engine.record<CharacterSelection>()`),
// for the whole run of that engine (scene loads keep it) and by no other engine.
struct CharacterSelection {
    // The screen's coin label (the Text of the object named "CoinsText"), shared by all
    // cards; each card looks it up when it starts.
    engine::Ref<engine::Text> CoinScore;
    // Sibling index of the last played card; read by the gameplay scene, never stored. A new
    // game starts with 0, the first card.
    int SelectedCharacter = 0;
};

class Charactere : public engine::Behaviour {
public:
    int Price = 0;                        // coins; 0 makes the character free
    engine::Ref<engine::Text> PriceText;  // shows the price
    engine::Ref<engine::Button> Unlock;   // the buy button
    engine::Ref<engine::Button> Play;     // the choose-and-play button

    void start() override;
    void onUnlock();
    void OnPlay();
    // Whether the player may play this character: free, or bought (on this visit or before).
    bool owned() const;

    static void describe(engine::TypeInfo<Charactere>& t);

private:
    // Makes the buy button not interactable while this card is locked and `balance` does not
    // cover its price. It never turns a button back on: the balance only falls on this screen.
    void checkAffordable(int balance) const;
    bool unlocked() const;  // bought: the card's key holds a value other than 0
};

inline constexpr int kCharacterPlayInterstitial = 2;

}  // namespace outrider
