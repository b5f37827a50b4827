#pragma once
// The render asset kinds: how scenes fill a Texture or a Material field from an asset file
// ({"asset": "textures/knight"}, {"asset": "materials/player"}).
//
// - Texture: a .png or .jpg/.jpeg image anywhere under assets/ (by custom in assets/textures/).
//   `name` is the asset name; the file must start with its format's signature, so a file that
//   is not the image its extension says is refused where it is used.
// - Material: a .json file (by custom in assets/materials/) of the form
//   {"mainTexture": "textures/knight"}: the texture by its asset name, checked and filled
//   like a Texture field (left out: no texture). `name` is the asset name; the file gives no
//   `name` and no other field.
// The content index keeps both fills, so every load over it copies them.
#include <filesystem>
#include <string>

namespace engine {

// Registers both kinds with the content layer. Idempotent; registerRenderTypes calls it.
void registerRenderAssetKinds();

// The fillers themselves (tests call them on files of their own). They throw std::exception
// with the reason for a file they cannot use, leaving the record as it was.
void fillTexture(const std::string& name, const std::filesystem::path& file, void* record);
void fillMaterial(const std::string& name, const std::filesystem::path& file, void* record);

}  // namespace engine
