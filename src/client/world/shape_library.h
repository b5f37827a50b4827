#pragma once
// The unit shapes on the GPU, made once: box, sphere, cylinder, plane, the coarse sphere that
// sparks use, the flat round of shadows, and capsules, one per height-over-width step
// (mesh_placement.h), made the first time a capsule of that step is drawn. Spheres, capsules
// and cylinders come in two levels of detail: the fine one for things large on screen, the
// coarse one for the many that are small (with a software renderer the triangle count is most
// of the cost). Needs the GL context it was made in.
#include <map>
#include <utility>

#include "client/world/draw_list.h"
#include "client/world/mesh_buffers.h"

namespace client::world {

class ShapeLibrary {
public:
    ShapeLibrary();

    // The mesh for an item's shape (and capsule step), fine or coarse.
    const MeshBuffers& mesh(Shape shape, float capsuleRatio, bool coarse);

    // Whether a round shape of this bounding radius, this far from the eye, may be drawn
    // coarse: under `kCoarseBelowPixels` of radius on a view whose projection and height in
    // pixels are given.
    static constexpr float kCoarseBelowPixels = 40.f;
    static bool smallOnScreen(float radius, float distance, float projectionYScale,
                              int viewHeightPixels);

private:
    MeshBuffers box_;
    MeshBuffers sphere_;
    MeshBuffers coarseSphere_;
    MeshBuffers cylinder_;
    MeshBuffers coarseCylinder_;
    MeshBuffers plane_;
    MeshBuffers ring_;
    MeshBuffers spark_;
    MeshBuffers disc_;
    std::map<std::pair<float, bool>, MeshBuffers> capsules_;  // by step, coarse
};

}  // namespace client::world
