#pragma once
// TextureSelector: gives the player model the texture of the character chosen on the
// selection screen. When it starts it sets the main texture of `material` to
// `textures[CharacterSelection::SelectedCharacter]` (the chosen card's place among the cards;
// 0 when none was played in this engine's run). The material is changed in place, through the
// engine's Materials service, so every object drawn with it shows the new texture.
//
// A chosen card past the end of `textures` gets the first texture (the default character's),
// with a warning; no textures, an unassigned texture, no material or no Materials service is a
// warning and the material is left as it is.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace outrider {

class TextureSelector : public engine::Behaviour {
public:
    std::vector<engine::Texture> textures;  // one per character card, in the cards' order
    engine::Material material;              // the player model's

    void start() override;

    static void describe(engine::TypeInfo<TextureSelector>& t);
};

}  // namespace outrider
