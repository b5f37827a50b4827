/*
 * Puts the texture that matches the chosen character on a shared material, once, at start. The
 * choice is read from the engine's CharacterSelection record and used as an index into the texture
 * list. Each missing piece on the way ends the work with a warning, so the material is touched
 * only by the last step. A content rule checks the same list against the cards of the selection
 * scene.
 */
#include "player/texture_selector.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "frontend/charactere.h"
#include "game_common/content_rules.h"
#include "game_common/scene_names.h"
#include "platform/core/engine.h"

namespace outrider {

namespace {

// How many textures the character screen needs: one per place a played card can have among
// its siblings (the cards' highest sibling index + 1); 0 when no card is found.
std::size_t cardsOnSelectionScreen(const std::vector<engine::GameObject*>& roots) {
    // The highest index matters, not the number of cards: cards at sibling indexes 0, 1 and 4 need
    // 5 textures, because the card at 4 reads textures[4].
    std::size_t needed = 0;
    for (const engine::GameObject* root : roots)
        for (const Charactere* card : root->getComponentsInChildren<Charactere>(true))
            needed = std::max(needed, card->transform().siblingIndex() + 1);
    return needed;
}

// Content rule: a material to change and a texture for every card the player can choose.
void checkTextureSelector(const TextureSelector& self, engine::RuleReport& report) {
    if (!self.material.assigned()) report.problem("material", "not assigned");
    for (std::size_t i = 0; i < self.textures.size(); ++i)
        if (!self.textures[i].assigned())
            report.problem(rules::elementPath("textures", i), "not assigned");
    // When the selection scene's roots are not available the card count stays 0, so only an empty
    // list can still be reported.
    const std::vector<engine::GameObject*>* selection = report.rootsOfScene(kSelectionScene);
    const std::size_t cards = selection ? cardsOnSelectionScreen(*selection) : 0;
    if (cards > self.textures.size())
        report.problem("textures", std::to_string(self.textures.size()) + " textures for the " +
                                       std::to_string(cards) + " character cards of the scene '" +
                                       kSelectionScene + "'; each card needs its own");
    else if (self.textures.empty())
        report.problem("textures", "empty; the player model needs a texture per character card");
}

}  // namespace

void TextureSelector::describe(engine::TypeInfo<TextureSelector>& t) {
    t.name("TextureSelector")
        .field("textures", &TextureSelector::textures)
        .field("material", &TextureSelector::material)
        .rule(checkTextureSelector);
}

void TextureSelector::start() {
    engine::Log& log = engine().log();
    const std::string who = "TextureSelector on '" + name() + "'";
    if (!material.assigned()) {
        log.warning(who + " has no material to give the character's texture");
        return;
    }
    // This has to come before the index is chosen, since the fallback to index 0 needs at least
    // one element.
    if (textures.empty()) {
        log.warning(who + " has no textures; the material '" + material.name +
                    "' keeps its texture");
        return;
    }
    const int chosen = engine().record<CharacterSelection>().SelectedCharacter;
    std::size_t index = static_cast<std::size_t>(chosen);
    // A negative choice turns into a huge value in the cast, so the signed test names that case
    // explicitly. With 4 textures, choice 3 gives index 3, while 4 and -1 both fall back to 0.
    if (chosen < 0 || index >= textures.size()) {
        log.warning(who + " has no texture for character " + std::to_string(chosen) + " (" +
                    std::to_string(textures.size()) + " textures); it shows the first");
        index = 0;
    }
    const engine::Texture& texture = textures[index];
    // Tested after the fallback, so the first texture is checked too when it stands in for a
    // missing one.
    if (!texture.assigned()) {
        log.warning(who + ": textures/" + std::to_string(index) +
                    " is not assigned; the material '" + material.name + "' keeps its texture");
        return;
    }
    auto* materials = engine().findService<engine::Materials>();
    if (!materials) {
        log.warning(who + ": the engine has no Materials service; the material '" + material.name +
                    "' keeps its texture");
        return;
    }
    materials->setMainTexture(material, texture);
}

}  // namespace outrider
