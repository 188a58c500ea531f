#pragma once
// The physics queries and world settings: raycasts with layer masks, overlap tests, gravity, the
// layer collision matrix and whether queries see triggers. Layers 0-31; a mask bit is 1 << layer.

#include <limits>
#include <vector>

#include "engine/core/Transform.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
  UseGlobal,  ///< as Physics::queriesHitTriggers() says
  Ignore,
  Collide,
};

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;    ///< the hit collider's body, or null for a static collider
  Transform* transform = nullptr;    ///< the hit collider's transform
  GameObject* gameObject = nullptr;  ///< the hit collider's object
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0;
};

/// One ray of a shared cast (Physics::RaycastShared): its length, layers and trigger setting,
/// and the nearest hit it found.
struct RayQuery {
  float maxDistance = 1;
  int layerMask = ~(1 << 2);  // every layer but "Ignore Raycast", as Raycast's default
  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
  /// Only whether anything is hit matters: the search ends at the first hit it meets, and `hit`
  /// is that one, not necessarily the nearest (`found` is the same either way).
  bool anyHit = false;
  bool found = false;
  RaycastHit hit;
  /// With `anyHit`, the fixed collider the last cast of this query hit: asked again (a probe
  /// step after step over the same ground), the query tries it before searching the world.
  Ref<Collider> lookFirst;
};

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kAllLayers = ~0;
  /// Every layer but "Ignore Raycast" (2): the mask queries use when none is given.
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr int LayerMask(int layer) { return 1 << layer; }

  /// The nearest hit along the ray within `maxDistance`. Rays that start inside a collider do not
  /// hit that collider.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Whether anything is hit (no details; the search ends at the first hit).
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Rays from one origin along one direction, each with its own length, layers and trigger
  /// setting, found in one pass over the world's broadphase: each query finds exactly what
  /// Raycast with its settings would (several probes of one body pay for one search).
  static void RaycastShared(const Vec3& origin, const Vec3& direction, RayQuery* queries,
                            int count);
  /// Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
      int layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// As RaycastAll into a caller's vector (cleared first); returns the number of hits.
  static int RaycastNonAlloc(const Vec3& origin, const Vec3& direction,
                             std::vector<RaycastHit>& results, float maxDistance = kInfinity,
                             int layerMask = kDefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Colliders touching or inside the sphere.
  static std::vector<Collider*> OverlapSphere(
      const Vec3& centre, float radius, int layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
  /// Makes colliders on layers a and b pass through each other (contacts and triggers alike).
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  /// Whether queries report triggers when they say UseGlobal (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  /// Pushes script-made Transform changes into the world now (always done before a step).
  static void SyncTransforms();
  /// Back to gravity (0, -9.81, 0), every layer colliding, queries hitting triggers.
  static void ResetSettings();
};

}  // namespace eng
