#pragma once
// Meshes built in code. Every builder centres its shape as described and
// gives outward normals, texture coordinates in world units where that
// helps tiling (so stripes and the ground keep their pattern when
// sized) and a white vertex colour unless `color` is given.
#include "platform/render/mesh.h"

namespace sl::meshes {

// Box of `size`, centred on the origin.
MeshData box(Vec3 size, Color color = Color::white());
// A wedge `size.x` wide, rising from height 0 at z = -size.z/2 to
// `size.y` at z = +size.z/2, bottom at y = 0. The slope faces up and back.
MeshData wedge(Vec3 size, Color color = Color::white());
// Cylinder along y, centred on the origin.
MeshData cylinder(float radius, float height, int segments = 24, Color color = Color::white());
// Cylinder along x (wheels, axles).
MeshData cylinderX(float radius, float width, int segments = 24, Color color = Color::white());
MeshData sphere(float radius, int segments = 24, int rings = 16, Color color = Color::white());
// Flat plane in x and z facing up, centred; uv tiles once per `uvTile` metres.
MeshData plane(Vec2 size, float uvTile = 1, Color color = Color::white());
// Quad in x and y facing -z (towards a camera behind it), centred.
MeshData quad(Vec2 size, Color color = Color::white());

// Merges parts, each moved by its transform.
struct Part {
  MeshData mesh;
  Mat4 transform = Mat4::identity();
};
MeshData merge(const std::vector<Part>& parts);

// A mesh by kind name ("box", "wedge", "cylinder", "sphere", "plane",
// "quad") and a size; empty for an unknown kind.
MeshData byKind(const std::string& kind, Vec3 size);

}  // namespace sl::meshes
