#pragma once
// Materials: what a surface is drawn with. A material is an asset (assets/materials/<name>.json,
// named {"asset": "materials/player"} in scenes) and, like the other assets, a component holds
// it by value. Unlike them it is changed while the game runs (the player model shows the chosen
// character's texture), and such a change must show on every object drawn with the material,
// whichever copy of the record it holds. So the record is only a name and the asset's own
// values; the material as it is drawn is one shared record per name, kept by the `Materials`
// service of the engine, and game code changes that one in place.
//
// The shared record is made from the first record of a name that anyone asks about, and lives
// as long as the engine, across scene loads: a material changed in one scene stays changed in
// the next, as material assets do in a running game. An unassigned material (empty name) has
// no shared record and cannot be changed.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/service.h"
#include "platform/core/type_registry.h"
#include "platform/render/texture.h"

namespace engine {

struct Material {
    std::string name;     // the asset's name; empty: none assigned
    Texture mainTexture;  // the asset's own; what is drawn now is the shared record's

    bool assigned() const { return !name.empty(); }
    friend bool operator==(const Material&, const Material&) = default;

    static void describe(TypeInfo<Material>& t) {
        t.name("Material")
            .field("name", &Material::name)
            .field("mainTexture", &Material::mainTexture);
    }
};

class Materials : public Service {
public:
    // The one shared record of `material`'s name (made from `material` when the name is new);
    // null for an unassigned material. The pointer stays valid as long as the service.
    Material* shared(const Material& material);
    // The main texture the material is drawn with now: the shared record's once there is one,
    // else the record's own.
    const Texture& mainTexture(const Material& material) const;
    // Changes the shared record in place, so every object drawn with the material shows
    // `texture`. Returns false, changing nothing, for an unassigned material.
    bool setMainTexture(const Material& material, const Texture& texture);
    // How many materials have a shared record.
    std::size_t size() const { return shared_.size(); }

private:
    std::map<std::string, std::unique_ptr<Material>, std::less<>> shared_;
};

}  // namespace engine
