#pragma once
// Triangle meshes on the CPU (the renderer uploads them lazily) and the built-in primitives the
// runners, platforms and props are made of.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

/// An indexed triangle list; for a front face (a, b, c), cross(b - a, c - a) points outwards.
struct Mesh {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
  /// Bumped by the owner after editing vertices or indices, so the GPU copy is refreshed.
  std::uint32_t version = 0;

  /// Recomputes boundsMin / boundsMax from the vertices.
  void RecalculateBounds();
  /// Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
};

using MeshRef = std::shared_ptr<const Mesh>;

/// Built-in shapes, centred on the origin:
///   Box 1×1×1; Sphere diameter 1; Cylinder and Capsule height 2, diameter 1 (along Y);
///   Plane 10×10 on XZ facing +Y; Cone height 1 (base at y = -0.5), base diameter 1;
///   Quad 1×1 on XY facing -Z.
enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Cone, Quad };

/// The shared mesh of a primitive (built once per process).
MeshRef PrimitiveMesh(PrimitiveType type);
/// For the shared sphere, cylinder, capsule and cone, a cut with half the segments and rings, for
/// draws where the facets are far below a pixel or a shadow texel (its solid lies inside the
/// fine one, so it shadows nothing of the fine one anew); any other mesh itself.
const MeshRef& CoarseStandIn(const MeshRef& mesh);
/// The primitive's name ("Box", "Sphere", ...).
const char* PrimitiveName(PrimitiveType type);

}  // namespace eng
