/*
 * Builds the seven primitive shapes as indexed triangle meshes and keeps the finished ones in a
 * cache held by the current EngineContext. A request goes through PrimitiveMesh to MakePrimitive,
 * where Build picks a shape function that appends vertices and triangles, then the winding is
 * corrected against the normals and the bounds are computed. CoarseStandIn later recognises a
 * cached mesh by its pointer and swaps in a coarser cut made by the same path. The two Recalculate
 * methods work on whatever vertices and indices a mesh holds, not only on primitives.
 */
#include "engine/render/Mesh.h"

#include "engine/core/EngineContext.h"

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace eng {
namespace {

// How finely the round shapes are cut: segments around, rings pole to pole of a sphere.
struct Detail {
  // The capsule gives each of its two caps rings / 2 steps, so an even count keeps the full
  // number.
  int segments, rings;
};
constexpr Detail kFine{24, 12};
// Every other vertex of the fine cut, so its solid lies inside the fine one.
constexpr Detail kCoarse{12, 6};

// The corners must run around the outline, since the two triangles share the diagonal a-c. Indices
// start at the current vertex count, so several quads can be appended to one mesh.
void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}});
  m.vertices.push_back({b, n, {1, 0}});
  m.vertices.push_back({c, n, {1, 1}});
  m.vertices.push_back({d, n, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Every builder below only needs to get the normals right: the winding is made to agree.
void OrientTriangles(Mesh& m) {
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vertex& a = m.vertices[m.indices[i]];
    const Vertex& b = m.vertices[m.indices[i + 1]];
    const Vertex& c = m.vertices[m.indices[i + 2]];
    glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // A negative dot product means the triangle faces against its normals, and swapping two
    // indices reverses it. Zero-area triangles, as at a cone's tip, give 0 and stay as they are.
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0)
      std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
}

Mesh Box() {
  Mesh m;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float s : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f);
      n[axis] = s;
      glm::vec3 u(0.0f), v(0.0f);
      // The other two axes are taken in cyclic order: for axis 1 (Y), u runs along Z and v along
      // X. Then cross(u, v) points along the positive axis, so the faces with s = -1 are the ones
      // OrientTriangles flips.
      u[(axis + 1) % 3] = h;
      v[(axis + 2) % 3] = h;
      glm::vec3 c = n * h;
      AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  }
  return m;
}

// A surface of revolution about Y from a profile of (radius, y, normal) points, bottom to top.
struct ProfilePoint {
  float radius, y;
  glm::vec2 normal;  // (outwards, up)
  float v;
};

// Sweeps the profile around Y, one row of vertices per point. The row has segments + 1 vertices:
// the last repeats the first position but has u = 1 instead of 0, so the texture does not run
// backwards across the seam.
void AddRevolution(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  const auto cols = static_cast<std::uint32_t>(segments + 1);
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float a = u * glm::two_pi<float>();
      glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
      glm::vec3 n = glm::normalize(dir * p.normal.x + glm::vec3(0, p.normal.y, 0));
      m.vertices.push_back({dir * p.radius + glm::vec3(0, p.y, 0), n, {u, p.v}});
    }
  }
  for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // With 24 segments a row has 25 vertices, so for base 0, r = 1, s = 0 the corners are 25,
      // 26, 50 and 51. Where a row has zero radius, one of the two triangles collapses to no area.
      std::uint32_t i0 = base + r * cols + s, i1 = i0 + 1, i2 = i0 + cols, i3 = i2 + 1;
      m.indices.insert(m.indices.end(), {i0, i1, i3, i0, i3, i2});
    }
  }
}

// The rim gets its own vertices instead of reusing those of the side, so the flat normal gives a
// hard edge. `facing` is 1 for up and -1 for down.
void AddDisc(Mesh& m, float y, float radius, float facing, int segments) {
  auto centre = static_cast<std::uint32_t>(m.vertices.size());
  glm::vec3 n(0, facing, 0);
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    float a = static_cast<float>(s) / static_cast<float>(segments) * glm::two_pi<float>();
    glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
    m.vertices.push_back(
        {dir * radius + glm::vec3(0, y, 0), n, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f}});
  }
  // The rim's closing vertex repeats its first, so the fan needs no wrap-around: for s = 23 it
  // uses centre + 24 and centre + 25.
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
    m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// Half a sphere's profile from angle a0 to a1 (radians from the south pole), centred at `cy`.
void AppendArc(std::vector<ProfilePoint>& out, float r, float cy, float a0, float a1, int steps,
               float v0, float v1) {
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps;
    float a = a0 + (a1 - a0) * t;
    // Angle 0 gives (0, -1), the south pole, and half pi gives (1, 0), the equator. On a sphere
    // this unit vector is both the normal and the direction to the point.
    glm::vec2 n(std::sin(a), -std::cos(a));
    out.push_back({r * n.x, cy + r * n.y, n, v0 + (v1 - v0) * t});
  }
}

Mesh Sphere(Detail d) {
  Mesh m;
  std::vector<ProfilePoint> p;
  AppendArc(p, 0.5f, 0.0f, 0.0f, glm::pi<float>(), d.rings, 0.0f, 1.0f);
  AddRevolution(m, p, d.segments);
  return m;
}

Mesh Cylinder(Detail d) {
  Mesh m;
  AddRevolution(m, {{0.5f, -1.0f, {1, 0}, 0.0f}, {0.5f, 1.0f, {1, 0}, 1.0f}}, d.segments);
  AddDisc(m, -1.0f, 0.5f, -1.0f, d.segments);
  AddDisc(m, 1.0f, 0.5f, 1.0f, d.segments);
  return m;
}

Mesh Capsule(Detail d) {
  Mesh m;
  std::vector<ProfilePoint> p;
  const float half = glm::half_pi<float>();
  AppendArc(p, 0.5f, -0.5f, 0.0f, half, d.rings / 2, 0.0f, 0.25f);
  // The lower arc ends at y = -0.5 and this one starts at y = 0.5, both with radius 0.5 and a
  // level normal. AddRevolution joins those two rows like any others, which makes the straight
  // wall without extra code; v runs from 0.25 to 0.75 across it.
  AppendArc(p, 0.5f, 0.5f, half, 2 * half, d.rings / 2, 0.75f, 1.0f);
  AddRevolution(m, p, d.segments);
  return m;
}

Mesh Cone(Detail d) {
  Mesh m;
  // The side runs along (-0.5, 1) in (outwards, up), and its dot product with (1, 0.5) is 0, so
  // this is perpendicular to it.
  glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));  // slope of radius 0.5 over height 1
  // The tip is a ring of zero radius so each side keeps its own normal.
  AddRevolution(m, {{0.5f, -0.5f, n, 0.0f}, {0.0f, 0.5f, n, 1.0f}}, d.segments);
  AddDisc(m, -0.5f, 0.5f, -1.0f, d.segments);
  return m;
}

Mesh Plane() {
  Mesh m;
  // In this corner order the cross product points to -Y, against the given normal, so
  // OrientTriangles turns both triangles over.
  AddQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
  return m;
}

Mesh Quad() {
  Mesh m;
  AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  return m;
}

bool IsRound(PrimitiveType type) {
  return type == PrimitiveType::Sphere || type == PrimitiveType::Cylinder ||
         type == PrimitiveType::Capsule || type == PrimitiveType::Cone;
}

Mesh Build(PrimitiveType type, Detail d) {
  switch (type) {
    case PrimitiveType::Box:
      return Box();
    case PrimitiveType::Sphere:
      return Sphere(d);
    case PrimitiveType::Cylinder:
      return Cylinder(d);
    case PrimitiveType::Capsule:
      return Capsule(d);
    case PrimitiveType::Plane:
      return Plane();
    case PrimitiveType::Cone:
      return Cone(d);
    case PrimitiveType::Quad:
      return Quad();
  }
  return Box();
}

}  // namespace

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = glm::vec3(0.0f);
    return;
  }
  // Starting from a real vertex rather than zero keeps the origin out of the box of a mesh that
  // lies away from it.
  boundsMin = boundsMax = vertices[0].position;
  for (const Vertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

// Relies on the winding: reversed triangles would give inward normals. Vertices that share a
// position but not an index are not smoothed together, so seams and hard edges stay.
void Mesh::RecalculateNormals() {
  for (Vertex& v : vertices) v.normal = glm::vec3(0.0f);
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vertex& a = vertices[indices[i]];
    Vertex& b = vertices[indices[i + 1]];
    Vertex& c = vertices[indices[i + 2]];
    // The cross product's length is twice the triangle's area, so adding it unnormalised gives
    // large triangles more weight.
    glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    a.normal += face;
    b.normal += face;
    c.normal += face;
  }
  for (Vertex& v : vertices) {
    float len = glm::length(v.normal);
    // A vertex no triangle uses, or whose faces cancel out, has length 0 and gets an upward normal
    // instead of a division by zero.
    v.normal = len > 0 ? v.normal / len : glm::vec3(0, 1, 0);
  }
}

const char* PrimitiveName(PrimitiveType type) {
  // Indexed by the enum's value, so the order must match PrimitiveType.
  static constexpr std::array<const char*, 7> kNames = {"Box",   "Sphere", "Cylinder", "Capsule",
                                                        "Plane", "Cone",   "Quad"};
  return kNames[static_cast<std::size_t>(type)];
}

namespace {
// Must equal the number of PrimitiveType values, which index both arrays of the cache.
constexpr std::size_t kPrimitives = 7;
struct PrimitiveCache {
  std::array<MeshRef, kPrimitives> meshes;
  std::array<MeshRef, kPrimitives> coarse;  // round shapes only
};

MeshRef MakePrimitive(PrimitiveType type, Detail detail) {
  auto m = std::make_shared<Mesh>(Build(type, detail));
  m->name = PrimitiveName(type);
  OrientTriangles(*m);
  m->RecalculateBounds();
  return m;
}
}  // namespace

MeshRef PrimitiveMesh(PrimitiveType type) {
  MeshRef& slot =
      EngineContext::Current().Get<PrimitiveCache>().meshes[static_cast<std::size_t>(type)];
  if (!slot) slot = MakePrimitive(type, kFine);
  return slot;
}

const MeshRef& CoarseStandIn(const MeshRef& mesh) {
  PrimitiveCache& cache = EngineContext::Current().Get<PrimitiveCache>();
  for (std::size_t i = 0; i < kPrimitives; ++i) {
    const auto type = static_cast<PrimitiveType>(i);
    // The null test matters: slots not built yet are null too, so a null mesh would otherwise
    // match one of them. Only the cached pointer counts, so a copy of the sphere's data is
    // returned unchanged.
    if (!IsRound(type) || !mesh || cache.meshes[i] != mesh) continue;
    if (!cache.coarse[i]) cache.coarse[i] = MakePrimitive(type, kCoarse);
    return cache.coarse[i];
  }
  // This returns the caller's own reference, so the argument must outlive the result.
  return mesh;
}

}  // namespace eng
