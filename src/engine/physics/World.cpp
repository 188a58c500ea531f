// The physics world: registration of bodies and colliders, shapes, transform sync before a step
// and pose write-back after it. Events are in WorldEvents.cpp, queries in WorldQueries.cpp.
#include "engine/physics/World.h"

#include "engine/core/EngineContext.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng::physics_detail {

namespace {

// Mirrors the engine's rigid bodies and colliders in a Bullet world and steps it. A solid collider
// below a body becomes a child of that body's compound shape; a trigger, or a collider with no
// body above it, gets a collision object of its own. Attach and Detach move a record between these
// states. Step pulls script changes in through SyncTransforms, which finds them by comparing
// stamps and versions, then simulates, writes the poses back and handles the pairs. The world owns
// the records, and each component reaches its own through record_, which is null while
// unregistered.
constexpr float kMinDimension = 1e-3f;
constexpr int kSolverBatch = 16;  // bodies + contact manifolds per solver call, at least

// Bullet's pools hold 4,096 contact manifolds and collision algorithms by default, 4 MiB
// written through at start; a race uses a few dozen and the 300-runner stress test some hundreds.
// Past the pool Bullet allocates from the heap, so this is a size, not a limit.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

btTransform PoseOf(const Transform& t) {
  return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// The shape's own offset from its object's origin: the centre, scaled like the object.
btTransform CentreOffset(const ColliderRecord& rec) {
  return btTransform(btQuaternion::getIdentity(), ToBt(rec.collider->center() * rec.scale));
}

// Folds the collider's size and the object's scale into the size Bullet is given. Signs are
// dropped, because a mirrored object has the same size, and kMinDimension keeps a flat or zero
// size from making a degenerate shape. Fields a type does not use keep fixed values, so equal
// sizes give equal keys and share a shape.
ShapeKey KeyFor(const Collider& c, const Vec3& scale) {
  ShapeKey key;
  key.type = c.shapeType();
  Vec3 s = glm::abs(scale);
  switch (key.type) {
    case ColliderShape::Box:
      key.dims =
          glm::max(glm::abs(static_cast<const BoxCollider&>(c).size()) * s, Vec3(kMinDimension));
      break;
    case ColliderShape::Sphere: {
      float r = std::fabs(static_cast<const SphereCollider&>(c).radius());
      // A sphere cannot be stretched, so the largest scale wins: radius 0.5 under scale (1, 3, 2)
      // gives 1.5.
      key.dims = Vec3(std::max(r * std::max({s.x, s.y, s.z}), kMinDimension), 0, 0);
      break;
    }
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      key.axis = std::clamp(cap.direction(), 0, 2);
      // The two axes across the capsule: for axis 1 they are 2 and 0. The larger of their scales
      // widens the radius, while the height takes the scale along the axis.
      int a1 = (key.axis + 1) % 3, a2 = (key.axis + 2) % 3;
      float r = std::max(std::fabs(cap.radius()) * MaxAbs(s[a1], s[a2]), kMinDimension);
      float h = std::fabs(cap.height()) * s[key.axis];
      // The second value is the length between the cap centres, not the full height: radius 0.5
      // and height 2 leave 1. A height of 0.8 would leave -0.2, so it stops at 0 and the capsule
      // is in effect a sphere.
      key.dims = Vec3(r, std::max(h - 2.0f * r, 0.0f), 0);
      break;
    }
  }
  return key;
}

// The smallest half-size of a shape: how far a body may move in one step before it can tunnel.
float ThinnestHalf(const ShapeKey& key) {
  if (key.type == ColliderShape::Box) return std::min({key.dims.x, key.dims.y, key.dims.z}) * 0.5f;
  // For a sphere or capsule this is the radius; a capsule reaches at least that far along its axis
  // too.
  return key.dims.x;
}

}  // namespace

// Sums version + 1 over the object and its ancestors, stopping before stopAt. The added 1 lets the
// length of the chain count: an object at version 3 alone gives 4, and under a parent at version 0
// it gives 5. The direct parent is kept beside the sum, so a new parent shows even if the sums
// happen to match.
Stamp StampOf(const GameObject& obj, const GameObject* stopAt) {
  Stamp s;
  s.sum = 0;
  s.parent = obj.parent();
  for (const GameObject* o = &obj; o && o != stopAt; o = o->parent())
    s.sum += static_cast<std::uint64_t>(o->transform().version()) + 1;
  return s;
}

Settings::Settings() {
  // All bits set: until told otherwise, each layer collides with all layers.
  for (auto& m : collisionMask) m = ~0u;
}

Settings& GlobalSettings() { return EngineContext::Current().Get<Settings>(); }

namespace {

// Two static objects never make an event (events need a body on one side), so their pair is
// never formed: a level's many touching tiles would otherwise fill the pair cache, and every
// removal walks the whole cache, which made switching a long level off quadratic.
bool IsFixedCollider(const btCollisionObject* o) {
  return o && o->getUserIndex() == kColliderObject && o->isStaticObject() &&
         !o->isKinematicObject();
}

struct NoStaticPairs : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // An installed filter callback replaces Bullet's own group and mask test, so that test is
    // repeated here. Both sides must accept the other.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return !(IsFixedCollider(o0) && IsFixedCollider(o1));
  }
};

// Bullet saves the kinematic bodies' motion before each step by walking every object in the
// world, fixed colliders and all; this world keeps its rigid bodies aside and walks those
// alone. Each body's save reads and writes only that body, so the order does not matter.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void addRigidBody(btRigidBody* body) override {
    btDiscreteDynamicsWorld::addRigidBody(body);
    bodies_.push_back(body);
  }
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    bodies_.push_back(body);
  }
  void removeRigidBody(btRigidBody* body) override {
    // Removal and both ways of adding pass through these overrides; a body left in the list after
    // it is freed would be read by the next step.
    bodies_.remove(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
  }

 protected:
  void saveKinematicState(btScalar timeStep) override {
    for (int i = 0; i < bodies_.size(); ++i) {
      btRigidBody* body = bodies_[i];
      if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
        body->saveKinematicState(timeStep);
    }
  }

 private:
  btAlignedObjectArray<btRigidBody*> bodies_;
};

}  // namespace

void World::NoteProxyAdded() {
  // The broadphase tree rebalances only while stepping; objects added in a long row (a level
  // being built along its route) would deepen it into a list. One pass per object keeps it
  // shallow.
  static_cast<btDbvtBroadphase*>(broadphase_.get())->m_sets[0].optimizeIncremental(1);
}

World::World()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                config_.get())),
      emptyShape_(std::make_unique<btEmptyShape>()) {
  dynamics_->setGravity(ToBt(GlobalSettings().gravity));
  // Static objects are re-boxed only when a script moves them (SyncColliderObject).
  dynamics_->setForceUpdateAllAabbs(false);
  // Islands are solved a few at a time so each batch's bodies and contact rows stay in the
  // cache through the solver's iterations. Islands share no moving body and a settled island's
  // further iterations change nothing, so the batching does not change any body's motion.
  dynamics_->getSolverInfo().m_minimumSolverBatchSize = kSolverBatch;
  pairFilter_ = std::make_unique<NoStaticPairs>();
  // Bullet keeps only the raw pointer, so pairFilter_ has to live as long as the pair cache uses
  // it.
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
  runs_.reserve(256);
  samples_.reserve(512);
  current_.reserve(256);
  previous_.reserve(256);
  events_.reserve(64);
  dispatching_.reserve(64);
}

World::~World() {
  // Unlink components that outlive the world; their destructors must not reach back.
  for (auto& b : bodies_) {
    b->rigidbody->record_.set(nullptr);
    // The Bullet world holds raw pointers to these objects, so they leave it before the records
    // that own them are cleared.
    dynamics_->removeRigidBody(b->body.get());
  }
  for (auto& c : colliders_) {
    c->collider->record_.set(nullptr);
    if (c->object) dynamics_->removeCollisionObject(c->object.get());
  }
  bodies_.clear();
  colliders_.clear();
}

// --- registration ----------------------------------------------------------------------------

BodyRecord* World::FindOwnerBody(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    for (auto& comp : o->components())
      if (auto* rb = comp->As<Rigidbody>(); rb && rb->Alive() && rb->record_)
        return rb->record_.get();
  return nullptr;
}

void World::AddCollider(Collider& c) {
  if (c.record_) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = &c;
  rec->id = nextId_++;
  rec->slot = colliders_.size();
  rec->trigger = c.isTrigger();
  rec->layer = c.gameObject().layer();
  c.record_.set(rec.get());
  ColliderRecord& r = *rec;
  colliders_.push_back(std::move(rec));
  // The shape comes before Attach, which hands it to Bullet and places it with the scale
  // RebuildShape has just read.
  RebuildShape(r);
  Attach(r, FindOwnerBody(c));
}

void World::FreeCollider(ColliderRecord* rec) {
  // A record still waiting for a new body must leave the queue, or ProcessRebinds would use it
  // after it is freed.
  std::erase(rebinds_, rec);
  rec->collider->record_.set(nullptr);
  shapes_.Release(rec->shape);
  rec->shape = nullptr;
  // The last record fills the gap, so removal does not shift the others. The slot is read first
  // because the move below can free rec, and the moved record has to learn its new slot or its own
  // removal would hit the wrong one.
  std::size_t slot = rec->slot;
  colliders_[slot] = std::move(colliders_.back());
  colliders_[slot]->slot = slot;
  colliders_.pop_back();
}

void World::RemoveCollider(Collider& c) {
  ColliderRecord* rec = c.record_.get();
  if (!rec) return;
  // Taken down in order: pairs end while the record still has its body and object, then the Bullet
  // side goes, then the record itself.
  EndPairsOf(*rec);
  Detach(*rec);
  FreeCollider(rec);
}

void World::AddBody(Rigidbody& rb) {
  if (rb.record_) return;
  auto rec = std::make_unique<BodyRecord>();
  rec->rigidbody = &rb;
  rec->id = nextId_++;
  rec->slot = bodies_.size();
  // The false turns off the compound's own tree over its children.
  rec->compound = std::make_unique<btCompoundShape>(false);
  rec->kinematic = rb.isKinematic();
  btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass(), 1e-4f), nullptr,
                                                emptyShape_.get(), btVector3(0.1f, 0.1f, 0.1f));
  info.m_startWorldTransform = PoseOf(rb.transform());
  info.m_friction = 0.6f;
  info.m_restitution = 0.0f;
  rec->body = std::make_unique<btRigidBody>(info);
  rec->body->setUserPointer(rec.get());
  rec->body->setUserIndex(kBodyObject);
  rec->body->setSleepingThresholds(0.1f, 0.1f);
  // Without this flag the world's gravity would overwrite the one RefreshBody chooses for each
  // body, and useGravity would have no effect.
  rec->body->setFlags(rec->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rec->stamp = StampOf(rb.gameObject());
  rec->scale = rb.transform().lossyScale();
  rb.record_.set(rec.get());
  BodyRecord& b = *rec;
  bodies_.push_back(std::move(rec));
  movingLayersKnown_ = false;
  bodyLayersKnown_ = false;
  dynamics_->addRigidBody(
      b.body.get(), static_cast<int>(BodyGroup(b)),
      static_cast<int>(GlobalSettings().collisionMask[rb.gameObject().layer()]));
  NoteEnteredMovingTree(*b.body);
  RefreshBody(b);
  // While there is no Bullet body the component holds the velocity. RemoveBody saves it there, so
  // a body switched off and on again carries on at the same speed.
  b.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
  b.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
  // Colliders already registered below this body now belong to it.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
    ColliderRecord* cr = c->record_.get();
    // The owner is searched for again because a collider can sit below a nearer body, and then it
    // stays with that one.
    if (cr && cr->body != &b && FindOwnerBody(*c) == &b) {
      Detach(*cr);
      Attach(*cr, &b);
    }
  }
}

void World::RemoveBody(Rigidbody& rb) {
  BodyRecord* rec = rb.record_.get();
  if (!rec) return;
  rb.pendingVelocity_ = ToVec(rec->body->getLinearVelocity());
  rb.pendingAngularVelocity_ = ToVec(rec->body->getAngularVelocity());
  // Its colliders are parked and re-attached (to an outer body, or as static) at the next sync,
  // unless they leave the world first (their object is being switched off too).
  auto park = [this](ColliderRecord* cr) {
    if (cr->object) RemoveOwnObject(*cr);
    // The child is not taken out of the compound, since the compound goes away with this body;
    // only the index into it is forgotten.
    cr->childIndex = -1;
    cr->body = nullptr;
    if (!cr->pendingRebind) {
      cr->pendingRebind = true;
      rebinds_.push_back(cr);
    }
  };
  for (ColliderRecord* cr : rec->children) park(cr);
  for (ColliderRecord* cr : rec->triggers) park(cr);
  movingLayersKnown_ = false;
  bodyLayersKnown_ = false;
  // Has to come before the slot is refilled below, which frees the record and the Bullet body
  // inside it.
  dynamics_->removeRigidBody(rec->body.get());
  rb.record_.set(nullptr);
  std::size_t slot = rec->slot;
  bodies_[slot] = std::move(bodies_.back());
  bodies_[slot]->slot = slot;
  bodies_.pop_back();
}

void World::ProcessRebinds() {
  while (!rebinds_.empty()) {
    ColliderRecord* cr = rebinds_.back();
    rebinds_.pop_back();
    cr->pendingRebind = false;
    Attach(*cr, FindOwnerBody(*cr->collider));
  }
}

void World::Attach(ColliderRecord& rec, BodyRecord* body) {
  // Set before anything else, because AddOwnObject reads it to choose between a fixed object and
  // one carried by a body. The record must be detached, with its shape and scale up to date.
  rec.body = body;
  const GameObject& obj = rec.collider->gameObject();
  if (!body) {
    rec.worldVersion = obj.transform().worldVersion();
    AddOwnObject(rec, PoseOf(obj.transform()) * CentreOffset(rec));
    return;
  }
  const GameObject& bodyObj = body->rigidbody->gameObject();
  rec.stamp = StampOf(obj, &bodyObj);
  btTransform bodyPose = body->body->getWorldTransform();
  btTransform objPose = &obj == &bodyObj ? bodyPose : PoseOf(obj.transform());
  // The collider's pose as seen from the body. For a collider on the body's own object the two
  // poses cancel and only the centre is left: centre (0, 1, 0) under scale 2 gives an offset of
  // (0, 2, 0).
  rec.localToBody = bodyPose.inverse() * objPose * CentreOffset(rec);
  if (rec.trigger) {
    body->triggers.push_back(&rec);
    AddOwnObject(rec, bodyPose * rec.localToBody);
  } else {
    AddToCompound(*body, rec);
    RefreshBody(*body);
  }
}

void World::Detach(ColliderRecord& rec) {
  // A parked record has no place in the world but still sits in the queue; left there, it would be
  // attached a second time at the next sync.
  if (rec.pendingRebind) {
    std::erase(rebinds_, &rec);
    rec.pendingRebind = false;
  }
  BodyRecord* body = rec.body;
  rec.body = nullptr;
  if (rec.object) {
    RemoveOwnObject(rec);
    if (body) std::erase(body->triggers, &rec);
  } else if (body && rec.childIndex >= 0) {
    RemoveFromCompound(*body, rec);
    RefreshBody(*body);
  }
}

// Reads the scale again and swaps the shape if the resulting size differs; returns whether it did.
// A record that is not attached just gets the new pointer.
bool World::RebuildShape(ColliderRecord& rec) {
  rec.scale = rec.collider->transform().lossyScale();
  ShapeKey key = KeyFor(*rec.collider, rec.scale);
  if (rec.shape && key == rec.key) return false;
  rec.key = key;
  // The old shape is released last, because Bullet still points at it until the swap below is
  // done. On the first build it is null, which Release ignores.
  btCollisionShape* old = rec.shape;
  rec.shape = shapes_.Acquire(key);
  if (rec.object) {
    rec.object->setCollisionShape(rec.shape);
    UpdateAabb(*rec.object);
    // Cached narrow-phase algorithms belong to the old shape.
    if (auto* proxy = rec.object->getBroadphaseHandle())
      broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
  } else if (rec.body && rec.childIndex >= 0) {
    BodyRecord& body = *rec.body;
    // Taking the child out and adding it again puts it last and gives it a new index, so this must
    // not run inside a walk over the body's children.
    RemoveFromCompound(body, rec);
    AddToCompound(body, rec);
    RefreshBody(body);
  }
  shapes_.Release(old);
  return true;
}

void World::AddOwnObject(ColliderRecord& rec, const btTransform& pose) {
  rec.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *rec.object;
  o.setCollisionShape(rec.shape);
  o.setWorldTransform(pose);
  o.setInterpolationWorldTransform(pose);
  o.setUserPointer(&rec);
  o.setUserIndex(kColliderObject);
  o.setFriction(0.6f);
  int flags = rec.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  // A trigger carried by a body is kinematic and stays awake, since it moves with the body. With
  // no body above, the object is static and marked asleep, so it does not count as active when
  // Bullet decides which pairs and boxes need work.
  if (rec.body) {
    o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    o.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    o.forceActivationState(ISLAND_SLEEPING);
  }
  rec.layer = rec.collider->gameObject().layer();
  movingLayersKnown_ = false;
  bodyLayersKnown_ = false;
  // A layer is one bit of the group, so layer 3 becomes group 8; the mask holds the layers it may
  // meet.
  dynamics_->addCollisionObject(&o, static_cast<int>(1u << rec.layer),
                                static_cast<int>(GlobalSettings().collisionMask[rec.layer]));
  NoteEnteredMovingTree(o);
  NoteProxyAdded();
  // A sleeping body is not simulated, so it would not notice a fixed collider appearing against
  // it. Carried triggers skip this.
  if (!rec.body) {
    btVector3 mn, mx;
    o.getCollisionShape()->getAabb(pose, mn, mx);
    WakeBodiesNear(mn, mx);
  }
}

void World::RemoveOwnObject(ColliderRecord& rec) {
  if (!rec.object) return;
  movingLayersKnown_ = false;
  bodyLayersKnown_ = false;
  dynamics_->removeCollisionObject(rec.object.get());
  rec.object.reset();
}

void World::AddToCompound(BodyRecord& body, ColliderRecord& rec) {
  // A collider has the same index in children and in the compound; Resolve depends on that to turn
  // Bullet's child index back into a record.
  rec.childIndex = static_cast<int>(body.children.size());
  body.children.push_back(&rec);
  body.compound->addChildShape(rec.localToBody, rec.shape);
}

void World::RemoveFromCompound(BodyRecord& body, ColliderRecord& rec) {
  int idx = rec.childIndex;
  if (idx < 0) return;
  // The compound moves its last child into the freed index; mirror that.
  body.compound->removeChildShapeByIndex(idx);
  body.children[idx] = body.children.back();
  body.children[idx]->childIndex = idx;
  body.children.pop_back();
  // Comes last: if this record was itself the final child, the step above has just written idx
  // into it again.
  rec.childIndex = -1;
}

// The layers of the solid colliders, one bit each: children on layers 0 and 3 give 1 | 8 = 9.
// Triggers are not counted, as they have objects of their own. A body without solid colliders
// falls back to its own object's layer, so the group is not empty.
std::uint32_t World::BodyGroup(const BodyRecord& body) const {
  std::uint32_t group = 0;
  for (const ColliderRecord* c : body.children) group |= 1u << c->layer;
  if (!group) group = 1u << body.rigidbody->gameObject().layer();
  return group;
}

void World::RefreshFilter(btCollisionObject& obj, std::uint32_t group, std::uint32_t mask) {
  btBroadphaseProxy* proxy = obj.getBroadphaseHandle();
  if (!proxy) return;
  if (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) == group &&
      static_cast<std::uint32_t>(proxy->m_collisionFilterMask) == mask)
    return;
  // Existing broadphase pairs are not re-filtered, so the object re-enters the world.
  movingLayersKnown_ = false;
  bodyLayersKnown_ = false;
  // Rigid bodies go through their own calls so that DynamicsWorld's list of them stays in step.
  if (auto* rb = btRigidBody::upcast(&obj)) {
    dynamics_->removeRigidBody(rb);
    dynamics_->addRigidBody(rb, static_cast<int>(group), static_cast<int>(mask));
  } else {
    dynamics_->removeCollisionObject(&obj);
    dynamics_->addCollisionObject(&obj, static_cast<int>(group), static_cast<int>(mask));
  }
  NoteEnteredMovingTree(obj);
}

// Rewrites the Bullet body from the component and the current children, so callers need not say
// what changed. It has to follow any change to the children, because shape, inertia, sweep radius
// and filter all depend on them. A dynamic body is awake afterwards.
void World::RefreshBody(BodyRecord& b) {
  const Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  btCollisionShape* shape =
      b.children.empty() ? static_cast<btCollisionShape*>(emptyShape_.get()) : b.compound.get();
  if (body.getCollisionShape() != shape) body.setCollisionShape(shape);
  if (!b.children.empty()) b.compound->recalculateLocalAabb();

  bool wasKinematic = body.isKinematicObject();
  if (rb.isKinematic()) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    float mass = std::max(rb.mass(), 1e-4f);
    // Used when there are no solid colliders to compute from. It equals that of a solid ball of
    // radius 0.5: 0.4 * mass * 0.25.
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
    if (!b.children.empty()) b.compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    // Coming back from kinematic, the body must be forced out of DISABLE_DEACTIVATION, which a
    // plain state change does not leave, or it could not fall asleep again. It starts from rest.
    if (wasKinematic) {
      body.forceActivationState(ACTIVE_TAG);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    }
  }
  b.kinematic = rb.isKinematic();
  body.updateInertiaTensor();

  std::uint32_t c = rb.constraints();
  body.setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1,
                                 (c & kFreezePositionZ) ? 0 : 1));
  body.setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1,
                                  (c & kFreezeRotationZ) ? 0 : 1));
  // Drag d makes velocity decay as exp(-d t); Bullet damps by (1 - damping)^t.
  body.setDamping(1.0f - std::exp(-std::max(rb.drag(), 0.0f)),
                  1.0f - std::exp(-std::max(rb.angularDrag(), 0.0f)));
  body.setGravity(rb.useGravity() ? ToBt(GlobalSettings().gravity) : btVector3(0, 0, 0));

  float thinnest = 0;
  for (const ColliderRecord* cr : b.children) {
    float t = ThinnestHalf(cr->key);
    // Zero stands for "no child yet"; a real half-size is above zero because of kMinDimension.
    thinnest = thinnest == 0 ? t : std::min(thinnest, t);
  }
  // Past this distance in one step Bullet sweeps a sphere along the path. A box of 1 x 0.2 x 1
  // gives a threshold of 0.1 and a sphere of 0.09. With no children the threshold is 0, which
  // turns sweeping off.
  body.setCcdMotionThreshold(thinnest);
  body.setCcdSweptSphereRadius(thinnest * 0.9f);

  std::uint32_t group = BodyGroup(b), mask = 0;
  // Bullet filters the body as a whole, so its mask is the union of the masks of the layers in its
  // group.
  for (int layer = 0; layer < 32; ++layer)
    if (group & (1u << layer)) mask |= GlobalSettings().collisionMask[layer];
  RefreshFilter(body, group, mask);
  UpdateAabb(body);
  if (!rb.isKinematic()) body.activate(true);
}

void World::ColliderChanged(Collider& c) {
  ColliderRecord* rec = c.record_.get();
  if (!rec) return;
  // Done before the flag changes, so pairs begun as one kind do not carry on as the other.
  if (rec->trigger != c.isTrigger()) EndPairsOf(*rec);
  BodyRecord* body = rec->body;
  // Detached first, so RebuildShape has no object or compound child to patch and Attach can build
  // either kind from the new settings. The body is kept, as a changed size or centre does not
  // change the owner.
  Detach(*rec);
  rec->trigger = c.isTrigger();
  RebuildShape(*rec);
  Attach(*rec, body);
}

void World::ReattachAll(BodyRecord& body) {
  // Works on a copy, because Detach and Attach rearrange the lists being walked.
  scratch_.assign(body.children.begin(), body.children.end());
  scratch_.insert(scratch_.end(), body.triggers.begin(), body.triggers.end());
  for (ColliderRecord* cr : scratch_) {
    Detach(*cr);
    RebuildShape(*cr);
    Attach(*cr, &body);
  }
}

void World::BodySettingsChanged(Rigidbody& rb) {
  if (BodyRecord* b = rb.record_.get()) RefreshBody(*b);
}

btRigidBody* World::BodyOf(const Rigidbody& rb) {
  return rb.record_ ? rb.record_->body.get() : nullptr;
}

Rigidbody* World::AttachedBody(const Collider& c) const {
  const ColliderRecord* rec = c.record_.get();
  return rec && rec->body ? rec->body->rigidbody : nullptr;
}

Bounds World::BoundsOf(const Collider& c) const {
  const ColliderRecord* rec = c.record_.get();
  if (!rec || !rec->shape) return Bounds{c.transform().position(), Vec3(0)};
  btTransform pose = rec->object ? rec->object->getWorldTransform()
                     : rec->body ? rec->body->body->getWorldTransform() * rec->localToBody
                                 : btTransform::getIdentity();
  btVector3 mn, mx;
  rec->shape->getAabb(pose, mn, mx);
  // Bounds takes a centre and half-sizes: corners at 1 and 3 give centre 2 and half-size 1.
  return Bounds{ToVec((mn + mx) * 0.5f), ToVec((mx - mn) * 0.5f)};
}

ColliderRecord* World::Resolve(const btCollisionObject* obj, int childIndex) const {
  if (!obj) return nullptr;
  if (obj->getUserIndex() == kColliderObject)
    return static_cast<ColliderRecord*>(obj->getUserPointer());
  if (obj->getUserIndex() == kBodyObject) {
    auto* body = static_cast<BodyRecord*>(obj->getUserPointer());
    if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size()))
      return body->children[childIndex];
    // An index that fits no child still resolves when there is just one it could mean; with
    // several children the answer is null.
    if (body->children.size() == 1) return body->children[0];
  }
  return nullptr;
}

Vec3 World::ClosestPoint(const Collider& c, const Vec3& worldPoint) {
  const ColliderRecord* rec = c.record_.get();
  Vec3 scale = c.transform().lossyScale();
  // A collider that is not registered has no key, so its size and pose are worked out from the
  // component and its transform.
  ShapeKey key = rec ? rec->key : KeyFor(c, scale);
  btTransform pose = btTransform(ToBt(c.transform().rotation()), ToBt(c.transform().position())) *
                     btTransform(btQuaternion::getIdentity(), ToBt(c.center() * scale));
  if (rec && rec->object)
    pose = rec->object->getWorldTransform();
  else if (rec && rec->body)
    pose = rec->body->body->getWorldTransform() * rec->localToBody;
  // The search runs in the shape's own space, where the box is axis-aligned and centred, and the
  // result is turned back at the end. A point inside the shape comes back unchanged.
  Vec3 p = ToVec(pose.invXform(ToBt(worldPoint)));
  Vec3 q = p;
  switch (key.type) {
    case ColliderShape::Box:
      q = glm::clamp(p, -key.dims * 0.5f, key.dims * 0.5f);
      break;
    case ColliderShape::Sphere:
      if (glm::length(p) > key.dims.x) q = glm::normalize(p) * key.dims.x;
      break;
    case ColliderShape::Capsule: {
      Vec3 axis(0.0f);
      axis[key.axis] = 1.0f;
      float half = key.dims.y * 0.5f;
      // Nearest point on the line between the cap centres; the radius is then applied from there.
      // With radius 0.5, half 0.5 and the axis along y, (2, 0.25, 0) gives (0, 0.25, 0) here and
      // (0.5, 0.25, 0) as the result.
      Vec3 onSegment = axis * std::clamp(glm::dot(p, axis), -half, half);
      Vec3 d = p - onSegment;
      if (glm::length(d) > key.dims.x) q = onSegment + glm::normalize(d) * key.dims.x;
      break;
    }
  }
  return ToVec(pose(ToBt(q)));
}

// --- sync --------------------------------------------------------------------------------------

void World::UpdateLayers(ColliderRecord& rec) {
  int layer = rec.collider->gameObject().layer();
  if (layer == rec.layer) return;
  // Stored before RefreshBody runs, which builds the body's group from the layers in the records.
  rec.layer = layer;
  if (rec.object)
    RefreshFilter(*rec.object, 1u << layer, GlobalSettings().collisionMask[layer]);
  else if (rec.body)
    RefreshBody(*rec.body);
}

void World::SyncBody(BodyRecord& b) {
  GameObject& go = b.rigidbody->gameObject();
  btRigidBody& body = *b.body;
  Stamp s = StampOf(go);
  if (s != b.stamp) {
    b.stamp = s;
    btTransform pose = PoseOf(go.transform());
    body.setWorldTransform(pose);
    // A kinematic body keeps its old interpolation pose on purpose: Bullet takes its velocity from
    // the gap between the two, so a move of 0.1 in a step of 0.02 s pushes others at 5 units per
    // second.
    if (!b.kinematic) {
      // Moved by script (itself or an ancestor): teleport, keeping the velocity.
      body.setInterpolationWorldTransform(pose);
      body.activate(true);
      UpdateAabb(body);
    }
    Vec3 scale = go.transform().lossyScale();
    if (scale != b.scale) {
      b.scale = scale;
      ReattachAll(b);
    }
  }
  // A requested move is applied after the transform, so it wins when a script did both before the
  // same step.
  if (b.hasMoveTarget) {
    body.setWorldTransform(b.moveTarget);
    if (!b.kinematic) {
      body.setInterpolationWorldTransform(b.moveTarget);
      body.activate(true);
    }
  }
  bool reattach = false;
  for (std::size_t i = 0; i < b.children.size(); ++i) {
    ColliderRecord& cr = *b.children[i];
    UpdateLayers(cr);
    const GameObject& obj = cr.collider->gameObject();
    // On the body's own object only a change of scale matters, and the check above has dealt with
    // it.
    if (&obj == &go) continue;
    Stamp cs = StampOf(obj, &go);
    if (cs == cr.stamp) continue;
    cr.stamp = cs;
    cr.scale = obj.transform().lossyScale();
    if (KeyFor(*cr.collider, cr.scale) != cr.key) {
      reattach = true;  // resized: rebuilt below, outside this walk over the compound
      continue;
    }
    // A child collider moved under its body: re-place it in the compound.
    cr.localToBody = PoseOf(go.transform()).inverse() * PoseOf(obj.transform()) * CentreOffset(cr);
    // The last argument makes the compound recompute its local box at once, so it covers the
    // child's new place.
    b.compound->updateChildTransform(cr.childIndex, cr.localToBody, true);
  }
  if (reattach) ReattachAll(b);
}

void World::SyncColliderObject(ColliderRecord& rec) {
  UpdateLayers(rec);
  const GameObject& obj = rec.collider->gameObject();
  if (rec.body) {
    const GameObject& bodyObj = rec.body->rigidbody->gameObject();
    if (&obj != &bodyObj) {
      Stamp cs = StampOf(obj, &bodyObj);
      if (cs != rec.stamp) {
        rec.stamp = cs;
        RebuildShape(rec);
        rec.localToBody =
            PoseOf(bodyObj.transform()).inverse() * PoseOf(obj.transform()) * CentreOffset(rec);
      }
    }
    // Follows the Bullet body rather than the transform; the body has to be synced before this.
    rec.object->setWorldTransform(rec.body->body->getWorldTransform() * rec.localToBody);
    return;
  }
  // A change anywhere up the chain, a new parent for any object above included, shows in the
  // world version; most fixed colliders never move, and this reads one field of each.
  const std::uint32_t worldVersion = obj.transform().worldVersion();
  if (worldVersion == rec.worldVersion) return;
  rec.worldVersion = worldVersion;
  btVector3 oldMin, oldMax, newMin, newMax;
  // The old box is read before shape and pose change. The union with the new one wakes bodies that
  // rested on the collider as well as those it now meets: moved from 0..1 to 5..6 on an axis, it
  // covers 0..6, what lies between included.
  rec.object->getCollisionShape()->getAabb(rec.object->getWorldTransform(), oldMin, oldMax);
  RebuildShape(rec);
  btTransform pose = PoseOf(obj.transform()) * CentreOffset(rec);
  rec.object->setWorldTransform(pose);
  rec.object->setInterpolationWorldTransform(pose);
  UpdateAabb(*rec.object);
  rec.object->getCollisionShape()->getAabb(pose, newMin, newMax);
  oldMin.setMin(newMin);
  oldMax.setMax(newMax);
  WakeBodiesNear(oldMin, oldMax);
}

void World::UpdateAabb(btCollisionObject& obj) {
  // Even an unchanged box moves a resting object back into the broadphase's moving set.
  movingLayersKnown_ = false;
  dynamics_->updateSingleAabb(&obj);
  NoteEnteredMovingTree(obj);
}

void World::NoteEnteredMovingTree(const btCollisionObject& obj) {
  if (const btBroadphaseProxy* proxy = obj.getBroadphaseHandle())
    enteredLayers_[enteredSlot_] |= static_cast<std::uint32_t>(proxy->m_collisionFilterGroup);
}

void World::WakeBodiesNear(const btVector3& min, const btVector3& max) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
      // Only dynamic bodies that have gone to sleep need waking; fixed and kinematic ones do not
      // answer to contacts. The test is box against box, so it may wake a body that touches
      // nothing.
      if (obj->getUserIndex() == kBodyObject && !obj->isStaticOrKinematicObject() &&
          !obj->isActive())
        obj->activate(true);
      return true;
    }
  } waker;
  broadphase_->aabbTest(min, max, waker);
}

void World::SyncTransforms() {
  ProcessRebinds();
  // Bodies go first, because the triggers placed in the second loop read their body's pose.
  for (std::size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
  for (std::size_t i = 0; i < colliders_.size(); ++i)
    if (colliders_[i]->object) SyncColliderObject(*colliders_[i]);
}

void World::WriteBack() {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    BodyRecord& b = *bodies_[i];
    bool moved = b.hasMoveTarget;
    b.hasMoveTarget = false;
    // A kinematic body belongs to the script, so its transform is written only when it had a move
    // target. A dynamic one is written while awake; a sleeping one has not moved.
    if (b.kinematic ? !moved : !b.body->isActive()) continue;
    const btTransform& pose = b.body->getWorldTransform();
    Transform& t = b.rigidbody->transform();
    t.SetPosition(ToVec(pose.getOrigin()));
    // With rotation frozen the transform keeps exactly the rotation it had, unless a requested
    // move changed it.
    if (!b.rigidbody->freezeRotation() || moved) t.SetRotation(ToQuat(pose.getRotation()));
    // The writes above change the transform's version. Without a fresh stamp the next sync would
    // take them for a script's move and teleport the body.
    b.stamp = StampOf(b.rigidbody->gameObject());
    for (ColliderRecord* tr : b.triggers) tr->object->setWorldTransform(pose * tr->localToBody);
  }
}

void World::ApplyGravity() {
  dynamics_->setGravity(ToBt(GlobalSettings().gravity));
  // Setting the world's gravity does not reach the bodies, which carry their own, so each is
  // refreshed. That also wakes the dynamic ones, and a resting body reacts to the new direction.
  for (auto& b : bodies_) RefreshBody(*b);
}

void World::ApplyLayerMatrix() {
  // Colliders with their own object are filtered by their single layer; solid children are covered
  // by their body's refresh below.
  for (auto& c : colliders_)
    if (c->object)
      RefreshFilter(*c->object, 1u << c->layer, GlobalSettings().collisionMask[c->layer]);
  for (auto& b : bodies_) RefreshBody(*b);
}

void World::Step(float dt) {
  SyncTransforms();
  // Kept because the solver overwrites the velocity when it resolves contacts.
  for (auto& b : bodies_) b->velocityBeforeStep = b->body->getLinearVelocity();
  // Zero substeps makes Bullet take one step of exactly dt, with no splitting and no time carried
  // over to the next call.
  dynamics_->stepSimulation(dt, 0, dt);
  movingLayersKnown_ = false;
  // Moves to the next slot and empties it, so layers noted in one slot last until the ring comes
  // round to it, kTreeStages steps later.
  enteredSlot_ = (enteredSlot_ + 1) % kTreeStages;
  enteredLayers_[enteredSlot_] = 0;
  // Poses go out before the pairs are gathered and dispatched, so the transforms already show the
  // result of this step by then.
  WriteBack();
  CollectPairs();
  DiffPairs();
  Dispatch();
}

}  // namespace eng::physics_detail
