// Physics queries: raycasts (nearest and all hits) and sphere overlaps, filtered by layer mask
// and by whether triggers count. Each collider of a compound body is filtered by its own layer.
#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/physics/World.h"

namespace eng::physics_detail {

namespace {

constexpr float kLongestRay = 1e5f;

struct RayFilter {
  const World* world;
  std::uint32_t mask;
  bool hitTriggers;

  bool Coarse(const btBroadphaseProxy* proxy) const {
    if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!hitTriggers && obj->getUserIndex() == kColliderObject &&
        static_cast<const ColliderRecord*>(obj->getUserPointer())->trigger)
      return false;
    return true;
  }
  ColliderRecord* Accept(const btCollisionWorld::LocalRayResult& r) const {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* rec = world->Resolve(r.m_collisionObject, child);
    if (!rec || !((mask >> rec->layer) & 1u) || (rec->trigger && !hitTriggers)) return nullptr;
    return rec;
  }
};

btVector3 WorldNormal(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
  if (normalInWorldSpace) return r.m_hitNormalLocal;
  return r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
}

RaycastHit MakeHit(ColliderRecord& rec, const btVector3& normal, const Vec3& origin,
                   const Vec3& dir, float distance) {
  RaycastHit hit;
  hit.collider = rec.collider;
  hit.rigidbody = rec.body ? rec.body->rigidbody : nullptr;
  hit.gameObject = &rec.collider->gameObject();
  hit.transform = &rec.collider->transform();
  hit.distance = distance;
  hit.point = origin + dir * distance;
  Vec3 n = ToVec(normal);
  float len = glm::length(n);
  hit.normal = len > 1e-6f ? n / len : -dir;
  return hit;
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
  RayFilter filter;
  ColliderRecord* best = nullptr;
  btVector3 normal{0, 0, 0};

  explicit ClosestRay(const RayFilter& f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Coarse(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
    ColliderRecord* rec = filter.Accept(r);
    if (!rec || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    best = rec;
    normal = WorldNormal(r, inWorld);
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// Several rays from one origin along one direction: the broadphase is walked once with the
// longest, and each ray tests the objects met with its own end point, in the order a search of
// its own would meet them (the walk is the same; a shorter ray's walk only prunes more).
struct SharedRay : btBroadphaseRayCallback {
  btTransform from;
  btTransform to[World::kMaxSharedRays];
  ClosestRay* rays[World::kMaxSharedRays] = {};
  int count = 0;

  // As Bullet's own single-ray callback sets up its walk.
  void Aim(const btVector3& start, const btVector3& end) {
    btVector3 dir = end - start;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(end - start);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    for (int i = 0; i < count; ++i) {
      ClosestRay& ray = *rays[i];
      if (ray.m_closestHitFraction == btScalar(0)) continue;
      if (!ray.needsCollision(obj->getBroadphaseHandle())) continue;
      btCollisionWorld::rayTestSingle(from, to[i], obj, obj->getCollisionShape(),
                                      obj->getWorldTransform(), ray);
    }
    return true;
  }
};

struct AllRay : btCollisionWorld::RayResultCallback {
  RayFilter filter;
  std::vector<RaycastHit>* out;
  Vec3 origin, dir;
  float length;

  AllRay(const RayFilter& f, std::vector<RaycastHit>* o, Vec3 from, Vec3 d, float len)
      : filter(f), out(o), origin(from), dir(d), length(len) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Coarse(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
    ColliderRecord* rec = filter.Accept(r);
    if (!rec) return m_closestHitFraction;
    out->push_back(MakeHit(*rec, WorldNormal(r, inWorld), origin, dir, r.m_hitFraction * length));
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;  // keep looking past this hit
  }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const World* world;
  std::uint32_t mask;
  bool hitTriggers;
  std::vector<Collider*>* out;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return RayFilter{world, mask, hitTriggers}.Coarse(proxy);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper* other, int, int index) override {
    if (cp.getDistance() > 0) return 0;
    ColliderRecord* rec = world->Resolve(other->getCollisionObject(), index);
    if (!rec || !((mask >> rec->layer) & 1u) || (rec->trigger && !hitTriggers)) return 0;
    if (std::find(out->begin(), out->end(), rec->collider) == out->end())
      out->push_back(rec->collider);
    return 0;
  }
};

}  // namespace

bool World::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit* hit,
                    int mask, bool hitTriggers) {
  float len = glm::length(dir);
  if (len < 1e-9f || !(maxDistance > 0)) return false;
  Vec3 d = dir / len;
  float reach = std::min(maxDistance, kLongestRay);
  btVector3 from = ToBt(origin), to = ToBt(origin + d * reach);
  ClosestRay cb(RayFilter{this, static_cast<std::uint32_t>(mask), hitTriggers});
  dynamics_->rayTest(from, to, cb);
  if (!cb.best) return false;
  if (hit) *hit = MakeHit(*cb.best, cb.normal, origin, d, cb.m_closestHitFraction * reach);
  return true;
}

void World::RaycastShared(const Vec3& origin, const Vec3& dir, RayQuery* queries,
                          const bool* hitTriggers, int count) {
  const float len = glm::length(dir);
  if (len < 1e-9f) return;
  const Vec3 d = dir / len;
  std::optional<ClosestRay> rays[kMaxSharedRays];
  float reach[kMaxSharedRays] = {};
  SharedRay walk;
  walk.from.setIdentity();
  walk.from.setOrigin(ToBt(origin));
  int longest = -1;
  for (int i = 0; i < count && i < kMaxSharedRays; ++i) {
    if (!(queries[i].maxDistance > 0)) continue;
    const int k = walk.count++;
    reach[k] = std::min(queries[i].maxDistance, kLongestRay);
    rays[k].emplace(
        RayFilter{this, static_cast<std::uint32_t>(queries[i].layerMask), hitTriggers[i]});
    walk.rays[k] = &*rays[k];
    walk.to[k].setIdentity();
    walk.to[k].setOrigin(ToBt(origin + d * reach[k]));
    if (longest < 0 || reach[k] > reach[longest]) longest = k;
  }
  if (longest < 0) return;
  const btVector3 end = walk.to[longest].getOrigin();
  walk.Aim(walk.from.getOrigin(), end);
  dynamics_->getBroadphase()->rayTest(walk.from.getOrigin(), end, walk);
  for (int i = 0, k = 0; i < count && i < kMaxSharedRays; ++i) {
    if (!(queries[i].maxDistance > 0)) continue;
    const ClosestRay& ray = *rays[k];
    if (ray.best) {
      queries[i].found = true;
      queries[i].hit =
          MakeHit(*ray.best, ray.normal, origin, d, ray.m_closestHitFraction * reach[k]);
    }
    ++k;
  }
}

int World::RaycastAll(const Vec3& origin, const Vec3& dir, float maxDistance,
                      std::vector<RaycastHit>& out, int mask, bool hitTriggers) {
  out.clear();
  float len = glm::length(dir);
  if (len < 1e-9f || !(maxDistance > 0)) return 0;
  Vec3 d = dir / len;
  float reach = std::min(maxDistance, kLongestRay);
  AllRay cb(RayFilter{this, static_cast<std::uint32_t>(mask), hitTriggers}, &out, origin, d, reach);
  dynamics_->rayTest(ToBt(origin), ToBt(origin + d * reach), cb);
  std::sort(out.begin(), out.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return static_cast<int>(out.size());
}

void World::OverlapSphere(const Vec3& centre, float radius, int mask, bool hitTriggers,
                          std::vector<Collider*>& out) {
  out.clear();
  if (!(radius > 0)) return;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  OverlapCollector cb;
  cb.world = this;
  cb.mask = static_cast<std::uint32_t>(mask);
  cb.hitTriggers = hitTriggers;
  cb.out = &out;
  dynamics_->contactTest(&probe, cb);
}

}  // namespace eng::physics_detail
