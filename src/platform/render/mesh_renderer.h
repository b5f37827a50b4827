#pragma once
// What an object looks like in the greybox world: one simple shape in one colour. The client
// draws it at the object's world pose; headless runs keep it as plain state, so tests and the
// checker see what the window would show.
//
// The shape is centred on `center` (local space) and spans `size` metres before the object's
// own scale: a box of that size, a sphere whose diameter is the largest of the three, a
// capsule or cylinder standing along local y (`size.y` tall, `size.x` wide), and a plane lying
// flat (`size.x` by `size.z`, facing +y). A colour's alpha below 1 draws it see-through (the
// checkpoint volumes).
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

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane };
template <>
struct EnumNames<MeshKind> {
    static constexpr std::string_view names[] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane"};
};

class MeshRenderer : public Behaviour {
public:
    MeshKind mesh = MeshKind::Box;
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.f};
    glm::vec3 size{1.f, 1.f, 1.f};
    glm::vec3 center{0.f, 0.f, 0.f};
    Material material;  // none by default

    static void describe(TypeInfo<MeshRenderer>& t);
};

}  // namespace engine
