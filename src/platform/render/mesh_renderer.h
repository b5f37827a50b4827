#pragma once
// What an object looks like in the greybox world: one simple shape in one colour. The client
// draws it at the object's world pose; headless runs keep it as plain state, so tests and the
// checker see what the window would show.
//
// The shape is centred on `center` (local space) and spans `size` metres before the object's
// own scale: a box of that size, a sphere whose diameter is the largest of the three, a
// capsule or cylinder standing along local y (`size.y` tall, `size.x` wide), and a plane lying
// flat (`size.x` by `size.z`, facing +y). A colour's alpha below 1 draws it see-through (the
// checkpoint volumes). A `Ring` lies flat like a plane: a band round the edge of an `size.x`
// by `size.z` ellipse, a tenth of its width wide, seen from both sides (what marks a
// checkpoint on the ground without a volume the camera can end up inside).
//
// Two looks for feedback, both drawn unlit over the shape: an `outline` (alpha 0: none; a
// scene field, and what game code sets to pick an object out at a distance) and a `flash`,
// runtime only, the colour the shape blends towards by the flash's alpha (a hit).
//
// A `material`, when one is assigned, colours the shape too: the window tints it by the
// material's main texture as it is drawn now (so the player model shows the character chosen
// on the selection screen). Without one, the colour alone.
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"
#include "platform/render/material.h"

namespace engine {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane, Ring };
template <>
struct EnumNames<MeshKind> {
    static constexpr std::string_view names[] = {"Box",      "Sphere", "Capsule",
                                                 "Cylinder", "Plane",  "Ring"};
};

class MeshRenderer : public Behaviour {
public:
    MeshKind mesh = MeshKind::Box;
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.f};
    glm::vec3 size{1.f, 1.f, 1.f};
    glm::vec3 center{0.f, 0.f, 0.f};
    Material material;  // none by default
    glm::vec4 outline{0.f, 0.f, 0.f, 0.f};
    // Runtime state, not a scene field: set and faded by whoever shows the hit.
    glm::vec4 flash{0.f, 0.f, 0.f, 0.f};

    // True for the kinds that lie flat (no height of their own).
    bool isFlat() const { return mesh == MeshKind::Plane || mesh == MeshKind::Ring; }

    static void describe(TypeInfo<MeshRenderer>& t);
};

}  // namespace engine
