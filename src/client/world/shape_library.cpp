/*
 * Builds the fixed unit shapes when the library is constructed and hands out references to them,
 * fine or coarse where a round shape has both. Capsules are built at first request and kept per
 * ratio and level of detail. Callers ask smallOnScreen first and pass its answer to mesh as the
 * coarse flag.
 */
#include "client/world/shape_library.h"

namespace client::world {
namespace {

constexpr int kFineSegments = 20, kFineRings = 12;
constexpr int kCoarseSegments = 10, kCoarseRings = 6;
constexpr int kRingSegments = 48;  // large on the ground, so smooth

}  // namespace

ShapeLibrary::ShapeLibrary()
    : box_(unitBox()),
      sphere_(unitSphere(kFineSegments, kFineRings)),
      coarseSphere_(unitSphere(kCoarseSegments, kCoarseRings)),
      cylinder_(unitCylinder(kFineSegments)),
      coarseCylinder_(unitCylinder(kCoarseSegments)),
      plane_(unitPlane()),
      ring_(unitRing(kRingSegments)),
      spark_(unitSphere(8, 5)),
      disc_(unitDisc(16)) {}

const MeshBuffers& ShapeLibrary::mesh(Shape shape, float capsuleRatio, bool coarse) {
    switch (shape) {
        case Shape::Box:
            return box_;
        case Shape::Sphere:
            return coarse ? coarseSphere_ : sphere_;
        case Shape::Cylinder:
            return coarse ? coarseCylinder_ : cylinder_;
        case Shape::Plane:
            return plane_;
        case Shape::Ring:
            return ring_;
        case Shape::Spark:
            return spark_;
        case Shape::Disc:
            return disc_;
        case Shape::Capsule:
            break;
    }
    const std::pair<float, bool> key{capsuleRatio, coarse};
    auto found = capsules_.find(key);
    if (found == capsules_.end()) {
        const MeshData data = coarse ? unitCapsule(capsuleRatio, kCoarseSegments, kCoarseRings)
                                     : unitCapsule(capsuleRatio, kFineSegments, kFineRings);
        // Map entries stay where they are as others are added, so references returned earlier
        // remain valid.
        found = capsules_.emplace(key, MeshBuffers(data)).first;
    }
    return found->second;
}

bool ShapeLibrary::smallOnScreen(float radius, float distance, float projectionYScale,
                                 int viewHeightPixels) {
    // An eye inside the bounding sphere gets the fine mesh, and a zero distance does not reach the
    // division.
    if (distance <= radius) return false;
    // With radius 0.5, scale 1.7 and 1000 pixels of height, distance 10 gives 42.5 and stays fine,
    // while distance 20 gives 21.25 and goes coarse.
    const float pixels =
        radius / distance * projectionYScale * 0.5f * static_cast<float>(viewHeightPixels);
    return pixels < kCoarseBelowPixels;
}

}  // namespace client::world
