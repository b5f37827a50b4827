#pragma once
// Vertex and index data of the unit shapes the greybox world is drawn with, built on the CPU
// (no GL here) so the geometry can be checked without a display.
//
// Every unit shape is centred on the origin and fits the cube from -0.5 to 0.5: the renderer
// scales it to a MeshRenderer's size. Triangles wind counter-clockwise seen from outside
// (the cross product of (b - a) and (c - a) points out of the shape), and every vertex has a
// unit-length normal pointing out. Closed shapes (all but the plane) have no holes: every
// edge, once vertices at the same place are taken as one, belongs to exactly two triangles.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace client::world {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // three per triangle
};

// A cube of side 1 with flat faces (four vertices per face).
MeshData unitBox();

// A sphere of diameter 1: `segments` around, `rings` from pole to pole (both at least 3 and 2).
MeshData unitSphere(int segments = 24, int rings = 12);

// A cylinder of diameter 1 and height 1 standing along y, with flat caps.
MeshData unitCylinder(int segments = 24);

// A capsule standing along y whose real height is `heightOverWidth` times its width, squeezed
// along y into the unit cube: scaled by (width, height, width) it becomes a capsule of that
// width and height with round ends, which scaling a round unit shape never gives. Normals
// are those of the squeezed shape, so the usual inverse-transpose of the scale turns them
// into the real capsule's. A ratio below 1 is taken as 1 (a sphere).
MeshData unitCapsule(float heightOverWidth, int segments = 24, int rings = 12);

// A square of side 1 lying in the xz plane, facing +y (one-sided: no back).
MeshData unitPlane();
// A flat band round the rim of a circle of diameter 1 in the xz plane, facing +y, its inner
// edge at `innerFraction` of the diameter (one-sided, like the plane).
MeshData unitRing(int segments = 48, float innerFraction = 0.8f);

// A round of diameter 1 lying in the xz plane, facing +y (one-sided), as a fan of `segments`
// triangles (at least 3): the few vertices a blob shadow needs.
MeshData unitDisc(int segments = 12);

}  // namespace client::world
