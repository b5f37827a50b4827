#pragma once
// PlayWhenOwned: the part of a character card's layout that keeps a character from being
// played before it is bought. It sits on the card's play button and makes that button take
// clicks only while its card is owned: free (price 0) or bought (its key in the store is not
// 0). A locked card's play button shows dimmed beside its buy button, and takes clicks from
// the frame the purchase is made. An optional `ownedMark` (a label saying the character is
// the player's) shows only while the card is owned, so it never shows through the dimmed buy
// button of a card the player cannot afford yet.
//
// The card itself (`Charactere`) never touches its play button; this is why the layout
// needs this component on every card that has a price (the checker says so).
#include "platform/core/behaviour.h"
#include "platform/ui/selectable.h"

namespace outrider {

class Charactere;

class PlayWhenOwned : public engine::Behaviour {
public:
    engine::Ref<Charactere> card;               // the card whose play button this is
    engine::Ref<engine::GameObject> ownedMark;  // optional: shown only while it is owned

    void start() override;
    void update() override;

    static void describe(engine::TypeInfo<PlayWhenOwned>& t);

private:
    void follow() const;
};

}  // namespace outrider
