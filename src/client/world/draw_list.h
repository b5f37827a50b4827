#pragma once
// What the world looks like this frame, gathered from the engine once and drawn by every
// camera: one item per live MeshRenderer (at its object's world pose, moved into the pose of
// the figure it belongs to, see figure_motion.h, its colour tinted by its material's main
// texture as drawn now, see texture_colours.h), a blob shadow under each character, the horse
// and the car, and one item per spark of each playing particle effect (particle_burst.h).
// Pure C++, no GL, so tests can read what would be drawn.
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "client/world/mesh_placement.h"

namespace engine {
class Engine;
class GameObject;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace client::world {

class FigureMotion;
class TextureColours;

// The unit meshes the renderer keeps; a spark is a coarse sphere, a shadow a flat round.
enum class Shape { Box, Sphere, Capsule, Cylinder, Plane, Ring, Spark, Disc };

struct DrawItem {
    Shape shape = Shape::Box;
    float capsuleRatio = 1.f;  // which capsule mesh (mesh_placement.h's capsuleRatioStep)
    glm::mat4 model{1.f};
    glm::mat3 normalMatrix{1.f};
    glm::vec4 color{1.f};
    BoundingSphere bounds{};
    bool unlit = false;      // sparks glow: their colour as it is, no shading
    bool mirrored = false;   // an odd number of negative scales turns the triangles over
    bool twoSided = false;   // planes and rings show from below too
    bool insideOut = false;  // an outline: the shape grown a little, only its far side drawn
    bool shadow = false;     // a blob shadow: the map seen from above leaves it out
    // The mesh's object while the list is gathered (null for sparks and shadows); not to be
    // used after `collectDrawList` returns.
    const engine::GameObject* owner = nullptr;

    bool seeThrough() const { return color.a < 1.f; }
};

struct DrawList {
    std::vector<DrawItem> opaque;      // grouped by mesh, so the renderer binds each once
    std::vector<DrawItem> seeThrough;  // drawn after, far to near per camera

    void clear() {
        opaque.clear();
        seeThrough.clear();
    }
};

// Refills `list` (its storage is reused from frame to frame). Fully transparent items
// (alpha 0 or less) are left out. Without `textures`, materials tint nothing; without
// `motion` (which keeps the figures' gaits from frame to frame), nothing is posed and
// nothing casts a shadow.
void collectDrawList(const engine::Engine& engine, DrawList& list,
                     TextureColours* textures = nullptr, FigureMotion* motion = nullptr);

// The pieces `collectDrawList` is made of, for a list gathered another way (scenery_cache.h):
// a live mesh's item and outline (noting figure parts to `motion`), a playing effect's sparks,
// and the end of the frame (figures posed, their shadows added, solid items grouped by mesh).
void addMeshItems(DrawList& list, const engine::Engine& engine, const engine::MeshRenderer& mesh,
                  TextureColours* textures, FigureMotion* motion);
void addBurstItems(DrawList& list, const engine::ParticleSystem& effect);
void finishDrawList(const engine::Engine& engine, DrawList& list, FigureMotion* motion);

}  // namespace client::world
