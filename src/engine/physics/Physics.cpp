// The static physics calls: queries on the live world and the process-wide settings.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <utility>

#include "engine/physics/World.h"

namespace eng {

using physics_detail::CurrentWorld;
using physics_detail::GlobalSettings;

namespace {
// Forwards the static physics calls to whichever world CurrentWorld finds at that moment, so
// nothing here holds on to a world. With none live, queries report no hits, yet gravity, the layer
// matrix and the trigger setting can still be changed because they sit in GlobalSettings. Changes
// to gravity or the matrix are written there first, then a live world is told to apply them.
// Queries pass the world a plain bool for triggers, with UseGlobal resolved at call time.
bool HitsTriggers(QueryTriggerInteraction q) {
  if (q == QueryTriggerInteraction::UseGlobal) return GlobalSettings().queriesHitTriggers;
  return q == QueryTriggerInteraction::Collide;
}
// Layers index the mask array and serve as shift counts on 32-bit masks, so anything outside 0 to
// 31 would read out of bounds or shift by an undefined amount.
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask, QueryTriggerInteraction triggers) {
  auto* w = CurrentWorld();
  return w && w->Raycast(origin, direction, maxDistance, &hit, layerMask, HitsTriggers(triggers));
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  auto* w = CurrentWorld();
  return w &&
         w->Raycast(origin, direction, maxDistance, nullptr, layerMask, HitsTriggers(triggers));
}

void Physics::RaycastShared(const Vec3& origin, const Vec3& direction, RayQuery* queries,
                            int count) {
  // Cleared before the world check, so a reused query does not keep an old hit when no world
  // exists.
  for (int i = 0; i < count; ++i) queries[i].found = false;
  auto* w = CurrentWorld();
  if (!w || count <= 0) return;
  bool hitTriggers[physics_detail::World::kMaxSharedRays];
  // Works in batches that fit hitTriggers: if the limit were 8, 20 rays would go as 8, 8 and 4.
  // Flags are indexed within the batch, matching the shifted query pointer.
  for (int first = 0; first < count; first += physics_detail::World::kMaxSharedRays) {
    const int n = std::min(count - first, physics_detail::World::kMaxSharedRays);
    for (int i = 0; i < n; ++i) hitTriggers[i] = HitsTriggers(queries[first + i].triggers);
    w->RaycastShared(origin, direction, queries + first, hitTriggers, n);
  }
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  RaycastNonAlloc(origin, direction, hits, maxDistance, layerMask, triggers);
  return hits;
}

int Physics::RaycastNonAlloc(const Vec3& origin, const Vec3& direction,
                             std::vector<RaycastHit>& results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
  // Emptied before the world check, so a caller never sees the previous query's hits.
  results.clear();
  auto* w = CurrentWorld();
  if (!w) return 0;
  return w->RaycastAll(origin, direction, maxDistance, results, layerMask, HitsTriggers(triggers));
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& centre, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  if (auto* w = CurrentWorld())
    w->OverlapSphere(centre, radius, layerMask, HitsTriggers(triggers), out);
  return out;
}

Vec3 Physics::gravity() { return GlobalSettings().gravity; }

void Physics::SetGravity(const Vec3& g) {
  GlobalSettings().gravity = g;
  if (auto* w = CurrentWorld()) w->ApplyGravity();
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  auto& mask = GlobalSettings().collisionMask;
  // Both rows change to keep the matrix symmetric: ignoring layers 8 and 10 clears bit 10 of
  // mask[8] and bit 8 of mask[10].
  if (ignore) {
    mask[a] &= ~(1u << b);
    mask[b] &= ~(1u << a);
  } else {
    mask[a] |= 1u << b;
    mask[b] |= 1u << a;
  }
  if (auto* w = CurrentWorld()) w->ApplyLayerMatrix();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  // Reading one row is enough because IgnoreLayerCollision writes both.
  return !((GlobalSettings().collisionMask[a] >> b) & 1u);
}

bool Physics::queriesHitTriggers() { return GlobalSettings().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { GlobalSettings().queriesHitTriggers = hit; }

void Physics::SyncTransforms() {
  if (auto* w = CurrentWorld()) w->SyncTransforms();
}

void Physics::ResetSettings() {
  GlobalSettings() = physics_detail::Settings();
  if (auto* w = CurrentWorld()) {
    w->ApplyGravity();
    w->ApplyLayerMatrix();
  }
}

}  // namespace eng
