#pragma once
// A texture asset (assets/textures/<name>.png or .jpg, named {"asset": "textures/knight"} in
// scenes), referred to by its content name and held by value, like an AudioClip: components
// and materials copy it, and an unassigned texture has an empty name. The pixels belong to the
// client's renderer; the engine only needs to know which image is meant.
#include <string>

#include "platform/core/type_registry.h"

namespace engine {

struct Texture {
    std::string name;

    bool assigned() const { return !name.empty(); }
    friend bool operator==(const Texture&, const Texture&) = default;

    static void describe(TypeInfo<Texture>& t) { t.name("Texture").field("name", &Texture::name); }
};

}  // namespace engine
