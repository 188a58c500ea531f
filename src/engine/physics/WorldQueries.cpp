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

// The nearest hit, or with `anyHit` the first one met: a question of "is anything there" needs
// no more, and each object it skips is a narrow-phase test saved (the path's tiles are two boxes
// deep). A fraction of 0 is how Bullet's walk is told to stop testing a ray.
struct ClosestRay : btCollisionWorld::RayResultCallback {
  RayFilter filter;
  bool anyHit = false;
  ColliderRecord* best = nullptr;
  btVector3 normal{0, 0, 0};
  btScalar bestFraction = 1;

  ClosestRay(const RayFilter& f, bool firstHitEnds) : filter(f), anyHit(firstHitEnds) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Coarse(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
    ColliderRecord* rec = filter.Accept(r);
    if (!rec || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    best = rec;
    normal = WorldNormal(r, inWorld);
    m_collisionObject = r.m_collisionObject;
    bestFraction = r.m_hitFraction;
    m_closestHitFraction = anyHit ? btScalar(0) : r.m_hitFraction;
    return m_closestHitFraction;
  }
};

// How deep a point must lie inside a shape for the ray test to be left out: well above the
// rounding of Bullet's cast at the game's coordinates.
constexpr btScalar kSureInside = btScalar(1e-3);

// Whether `p` (in the shape's frame) lies inside a capsule, sphere or box by kSureInside.
bool ConvexHolds(const btCollisionShape& shape, const btVector3& p) {
  switch (shape.getShapeType()) {
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const int axis = capsule.getUpAxis();
      btVector3 onAxis(0, 0, 0);
      onAxis[axis] = btClamped(p[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
      const btScalar r = capsule.getRadius() - kSureInside;
      return r > 0 && (p - onAxis).length2() < r * r;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius() - kSureInside;
      return r > 0 && p.length2() < r * r;
    }
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      for (int i = 0; i < 3; ++i)
        if (!(btFabs(p[i]) < half[i] - kSureInside)) return false;
      return true;
    }
    default:
      return false;
  }
}

// A ray from inside a convex shape never hits it (Bullet's cast finds no surface to enter, so
// reports nothing): such an object, a runner's own body under its probes, needs no test. A
// compound is left out only when every part holds the point.
bool StartsInside(const btCollisionObject& obj, const btVector3& point) {
  const btCollisionShape& shape = *obj.getCollisionShape();
  const btTransform& pose = obj.getWorldTransform();
  if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE)
    return ConvexHolds(shape, pose.invXform(point));
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  const int parts = compound.getNumChildShapes();
  if (parts == 0) return false;
  for (int i = 0; i < parts; ++i) {
    const btTransform part = pose * compound.getChildTransform(i);
    if (!ConvexHolds(*compound.getChildShape(i), part.invXform(point))) return false;
  }
  return true;
}

// Rays from one origin along one direction, walked through the broadphase as Bullet's own ray
// test walks it. With several, the walk is made once with the longest, and each ray tests the
// objects met with its own end point, in the order a search of its own would meet them (the walk
// is the same; a shorter ray's walk only prunes more).
struct SharedRay : btBroadphaseRayCallback {
  btTransform from;
  btTransform to[World::kMaxSharedRays];
  btCollisionWorld::RayResultCallback* rays[World::kMaxSharedRays] = {};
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
    // Only bodies are worth asking: fixed colliders a ray starts inside are rare, and the probes
    // start inside their runner's body at every step.
    if (obj->getUserIndex() == kBodyObject && StartsInside(*obj, from.getOrigin())) return true;
    for (int i = 0; i < count; ++i) {
      btCollisionWorld::RayResultCallback& ray = *rays[i];
      if (ray.m_closestHitFraction == btScalar(0)) continue;
      if (!ray.needsCollision(obj->getBroadphaseHandle())) continue;
      btCollisionWorld::rayTestSingle(from, to[i], obj, obj->getCollisionShape(),
                                      obj->getWorldTransform(), ray);
    }
    return true;
  }
  /// One ray of its own from `start` to `end`.
  void Single(const btVector3& start, const btVector3& end,
              btCollisionWorld::RayResultCallback& ray) {
    from.setIdentity();
    from.setOrigin(start);
    to[0].setIdentity();
    to[0].setOrigin(end);
    rays[0] = &ray;
    count = 1;
    Aim(start, end);
  }
};

// Hands the leaves of one broadphase tree to a ray walk.
struct LeavesToRay : btDbvt::ICollide {
  btBroadphaseRayCallback* walk;
  explicit LeavesToRay(btBroadphaseRayCallback& w) : walk(&w) {}
  void Process(const btDbvtNode* leaf) override {
    walk->process(static_cast<const btBroadphaseProxy*>(leaf->data));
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

std::uint32_t World::MovingLayers() {
  if (movingLayersKnown_) return movingLayers_;
  struct Union : btDbvt::ICollide {
    std::uint32_t layers = 0;
    void Process(const btDbvtNode* leaf) override {
      layers |= static_cast<std::uint32_t>(
          static_cast<const btBroadphaseProxy*>(leaf->data)->m_collisionFilterGroup);
    }
  } all;
  const btDbvt& moving = static_cast<btDbvtBroadphase&>(*broadphase_).m_sets[0];
  if (moving.m_root) btDbvt::enumLeaves(moving.m_root, all);
  movingLayers_ = all.layers;
  movingLayersKnown_ = true;
  return movingLayers_;
}

std::uint32_t World::MayMoveLayers() {
  if (!bodyLayersKnown_) {
    bodyLayers_ = 0;
    for (const auto& b : bodies_)
      if (const btBroadphaseProxy* proxy = b->body->getBroadphaseHandle())
        bodyLayers_ |= static_cast<std::uint32_t>(proxy->m_collisionFilterGroup);
    for (const auto& c : colliders_)
      if (c->body && c->object)
        if (const btBroadphaseProxy* proxy = c->object->getBroadphaseHandle())
          bodyLayers_ |= static_cast<std::uint32_t>(proxy->m_collisionFilterGroup);
    bodyLayersKnown_ = true;
  }
  std::uint32_t layers = bodyLayers_;
  for (std::uint32_t entered : enteredLayers_) layers |= entered;
  return layers;
}

void World::WalkRay(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& walk,
                    std::uint32_t layers) {
  auto& tree = static_cast<btDbvtBroadphase&>(*broadphase_);
  if ((layers & MayMoveLayers()) && (layers & MovingLayers())) {
    tree.rayTest(from, to, walk);
    return;
  }
  // Nothing in the moving tree can pass the ray's layer filter: the fixed tree alone, walked as
  // the broadphase walks it after the moving one, meets the same candidates in the same order.
  LeavesToRay leaves(walk);
  const btDbvt& fixed = tree.m_sets[1];
  fixed.rayTestInternal(fixed.m_root, from, to, walk.m_rayDirectionInverse, walk.m_signs,
                        walk.m_lambda_max, btVector3(0, 0, 0), btVector3(0, 0, 0), rayStack_,
                        leaves);
}

bool World::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit* hit,
                    int mask, bool hitTriggers) {
  float len = glm::length(dir);
  if (len < 1e-9f || !(maxDistance > 0)) return false;
  Vec3 d = dir / len;
  float reach = std::min(maxDistance, kLongestRay);
  btVector3 from = ToBt(origin), to = ToBt(origin + d * reach);
  // Without a hit to fill in, only whether one exists is asked.
  ClosestRay cb(RayFilter{this, static_cast<std::uint32_t>(mask), hitTriggers}, hit == nullptr);
  SharedRay walk;
  walk.Single(from, to, cb);
  WalkRay(from, to, walk, static_cast<std::uint32_t>(mask));
  if (!cb.best) return false;
  if (hit) *hit = MakeHit(*cb.best, cb.normal, origin, d, cb.bestFraction * reach);
  return true;
}

void World::RaycastShared(const Vec3& origin, const Vec3& dir, RayQuery* queries,
                          const bool* hitTriggers, int count) {
  const float len = glm::length(dir);
  if (len < 1e-9f) return;
  const Vec3 d = dir / len;
  std::optional<ClosestRay> rays[kMaxSharedRays];
  float reach[kMaxSharedRays] = {};
  int queryOf[kMaxSharedRays] = {};
  SharedRay walk;
  walk.from.setIdentity();
  walk.from.setOrigin(ToBt(origin));
  int longest = -1;
  std::uint32_t layers = 0;
  for (int i = 0; i < count && i < kMaxSharedRays; ++i) {
    if (!(queries[i].maxDistance > 0)) continue;
    layers |= static_cast<std::uint32_t>(queries[i].layerMask);
    const int k = walk.count++;
    queryOf[k] = i;
    reach[k] = std::min(queries[i].maxDistance, kLongestRay);
    rays[k].emplace(
        RayFilter{this, static_cast<std::uint32_t>(queries[i].layerMask), hitTriggers[i]},
        queries[i].anyHit);
    walk.rays[k] = &*rays[k];
    walk.to[k].setIdentity();
    walk.to[k].setOrigin(ToBt(origin + d * reach[k]));
    if (longest < 0 || reach[k] > reach[longest]) longest = k;
  }
  if (longest < 0) return;
  const btVector3 end = walk.to[longest].getOrigin();
  walk.Aim(walk.from.getOrigin(), end);
  // A yes/no ray tries first the fixed collider its last cast hit. The answer is the walk's: the
  // walk would test that collider too (its leaf passes the walk's own box test, and so does every
  // box above it), and one hit is all the question needs. Only when every ray is answered so is
  // the walk left out.
  auto answeredByLastHit = [&](int k) {
    Collider* last = queries[queryOf[k]].lookFirst.Get();
    ColliderRecord* rec = last ? last->record_.get() : nullptr;
    if (!rays[k]->anyHit || !rec || rec->body || !rec->object) return false;
    btCollisionObject& obj = *rec->object;
    auto* proxy = static_cast<btDbvtProxy*>(obj.getBroadphaseHandle());
    if (!proxy || !proxy->leaf || !rays[k]->needsCollision(proxy)) return false;
    btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
    btScalar tmin = 1, lambdaMin = 0;
    if (!btRayAabb2(walk.from.getOrigin(), walk.m_rayDirectionInverse, walk.m_signs, bounds, tmin,
                    lambdaMin, walk.m_lambda_max))
      return false;
    btCollisionWorld::rayTestSingle(walk.from, walk.to[k], &obj, obj.getCollisionShape(),
                                    obj.getWorldTransform(), *rays[k]);
    return rays[k]->best != nullptr;
  };
  bool answered = true;
  for (int k = 0; k < walk.count; ++k) answered = answeredByLastHit(k) && answered;
  if (!answered) WalkRay(walk.from.getOrigin(), end, walk, layers);
  for (int k = 0; k < walk.count; ++k) {
    RayQuery& query = queries[queryOf[k]];
    const ClosestRay& ray = *rays[k];
    query.lookFirst.Reset();
    if (!ray.best) continue;
    query.found = true;
    query.hit = MakeHit(*ray.best, ray.normal, origin, d, ray.bestFraction * reach[k]);
    if (ray.anyHit && ray.best->object && !ray.best->body) query.lookFirst = ray.best->collider;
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
  const btVector3 from = ToBt(origin), to = ToBt(origin + d * reach);
  SharedRay walk;
  walk.Single(from, to, cb);
  WalkRay(from, to, walk, static_cast<std::uint32_t>(mask));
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
