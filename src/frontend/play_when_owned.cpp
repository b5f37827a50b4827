#include "frontend/play_when_owned.h"

#include "frontend/charactere.h"
#include "game_common/content_rules.h"
#include "platform/core/game_object.h"

namespace outrider {

namespace {

// Content rule: the card to follow, and a play button on this object that is the card's own.
void checkPlayWhenOwned(const PlayWhenOwned& self, engine::RuleReport& report) {
    if (!rules::assigned(self.card, "card", report)) return;
    const auto* button = self.gameObject().getComponent<engine::Button>();
    if (!button)
        report.problem("", "'" + self.gameObject().name() + "' has no Button to keep locked");
    else if (self.card->Play.get() != button)
        report.problem("card", "'" + self.card->gameObject().name() +
                                   "' has another play button; this one would follow a card "
                                   "it does not play");
}

}  // namespace

void PlayWhenOwned::describe(engine::TypeInfo<PlayWhenOwned>& t) {
    t.name("PlayWhenOwned")
        .field("card", &PlayWhenOwned::card)
        .field("ownedMark", &PlayWhenOwned::ownedMark)
        .rule(checkPlayWhenOwned);
}

// Also at start, so a click in the frame the screen opens finds the button already right.
void PlayWhenOwned::start() {
    follow();
}

void PlayWhenOwned::update() {
    follow();
}

void PlayWhenOwned::follow() const {
    if (!card) return;
    const bool owned = card->owned();
    if (auto* button = gameObject().getComponent<engine::Button>()) button->interactable = owned;
    if (ownedMark && ownedMark->activeSelf() != owned) ownedMark->setActive(owned);
}

}  // namespace outrider
