#pragma once
// The Bullet world behind PhysicsSystem: one record per registered body and collider, transform
// sync before a step, pose write-back after it, event collection and dispatch, and queries.
// Engine-internal: game code reaches physics only through Rigidbody, Collider and Physics.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCache.h"

namespace eng {
class GameObject;
}

namespace eng::physics_detail {

/// Changes whenever any Transform from an object up to (not including) `stopAt` changes.
struct Stamp {
  std::uint64_t sum = ~0ull;
  const GameObject* parent = nullptr;
  bool operator==(const Stamp&) const = default;
};
Stamp StampOf(const GameObject& obj, const GameObject* stopAt = nullptr);

enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct ColliderRecord {
  Collider* collider = nullptr;
  std::uint32_t id = 0;
  std::size_t slot = 0;
  BodyRecord* body = nullptr;  // null: static
  ShapeKey key;
  btCollisionShape* shape = nullptr;          // shared with every collider of the same size
  std::unique_ptr<btCollisionObject> object;  // static colliders and every trigger
  int childIndex = -1;  // solid collider on a body: its index in the body's compound
  btTransform localToBody = btTransform::getIdentity();
  Vec3 scale{1.0f};
  Stamp stamp;                     // a collider on a body: its chain up to the body
  std::uint32_t worldVersion = 0;  // a fixed collider: Transform::worldVersion when last placed
  int layer = 0;
  bool trigger = false;
  bool pendingRebind = false;
};

struct BodyRecord {
  Rigidbody* rigidbody = nullptr;
  std::uint32_t id = 0;
  std::size_t slot = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> children;  // parallel to the compound's children
  std::vector<ColliderRecord*> triggers;  // trigger colliders that ride on this body
  Stamp stamp;
  Vec3 scale{1.0f};
  bool hasMoveTarget = false;
  btTransform moveTarget = btTransform::getIdentity();
  bool kinematic = false;
  btVector3 velocityBeforeStep{0, 0, 0};
};

/// The process-wide physics settings (they outlive worlds, and are reset when a system starts).
struct Settings {
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  std::uint32_t collisionMask[32];
  bool queriesHitTriggers = true;
  Settings();
};
Settings& GlobalSettings();

/// A contact point as read from a manifold, with the normal turned towards the pair's `a`.
struct ContactSample {
  btVector3 pointOnB;
  btVector3 normalTowardA;
  float distance = 0;
};

/// The points one manifold run gave a pair (consecutive points of the same pair), as collected.
struct PairRun {
  std::uint64_t key = 0;
  ColliderRecord* a = nullptr;
  ColliderRecord* b = nullptr;
  bool trigger = false;
  std::uint8_t pointCount = 0;
  std::uint32_t firstPoint = 0;  // into the step's samples
};

/// One touching pair of colliders found in a step (a has the lower id). Its points are the runs
/// [firstRun, endRun) of the step that found it, so they can be read only in that step: the
/// pairs kept for the next step's comparison use their keys and colliders alone.
struct PairEntry {
  std::uint64_t key = 0;
  ColliderRecord* a = nullptr;
  ColliderRecord* b = nullptr;
  bool trigger = false;
  std::uint32_t firstRun = 0;
  std::uint32_t endRun = 0;
};

enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

struct Event {
  EventKind kind = EventKind::TriggerEnter;
  Ref<Collider> a, b;
  Ref<Rigidbody> bodyA, bodyB;  // the body each collider belonged to when the event arose
  int contactCount = 0;
  Vec3 point[Collision::kMaxContacts];
  Vec3 normalTowardA[Collision::kMaxContacts];
  float distance[Collision::kMaxContacts] = {};
  Vec3 velA{0.0f}, velB{0.0f};  // linear velocities before the step
};

class World {
 public:
  World();
  ~World();

  // --- registration (called by the components) ---------------------------------------------
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  /// Rebuilds a collider's shape or trigger flag after a setter changed it.
  void ColliderChanged(Collider& c);
  void BodySettingsChanged(Rigidbody& rb);

  // --- body access ------------------------------------------------------------------------
  static btRigidBody* BodyOf(const Rigidbody& rb);
  Rigidbody* AttachedBody(const Collider& c) const;
  Bounds BoundsOf(const Collider& c) const;
  /// The point of a collider's shape nearest to a world point (the point itself when inside).
  static Vec3 ClosestPoint(const Collider& c, const Vec3& worldPoint);

  // --- stepping ---------------------------------------------------------------------------
  void SyncTransforms();
  void Step(float dt);
  void ApplyGravity();
  void ApplyLayerMatrix();

  // --- queries ----------------------------------------------------------------------------
  bool Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit* hit, int mask,
               bool hitTriggers);
  /// Up to kMaxSharedRays rays from one origin in one broadphase pass (Physics::RaycastShared).
  static constexpr int kMaxSharedRays = 4;
  void RaycastShared(const Vec3& origin, const Vec3& dir, RayQuery* queries,
                     const bool* hitTriggers, int count);
  /// Walks the broadphase with a ray as Bullet's own ray test does, in the same order; the tree of
  /// objects that moved lately is skipped when none of them is on a layer in `layers`.
  void WalkRay(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& walk,
               std::uint32_t layers);
  int RaycastAll(const Vec3& origin, const Vec3& dir, float maxDistance,
                 std::vector<RaycastHit>& out, int mask, bool hitTriggers);
  void OverlapSphere(const Vec3& centre, float radius, int mask, bool hitTriggers,
                     std::vector<Collider*>& out);

  std::size_t bodyCount() const { return bodies_.size(); }
  template <class F>
  void ForEachBody(F&& f) const {
    for (auto& b : bodies_) f(*b->rigidbody);
  }
  std::size_t colliderCount() const { return colliders_.size(); }

  /// The collider a Bullet object (and compound child index) stands for, or null.
  ColliderRecord* Resolve(const btCollisionObject* obj, int childIndex) const;
  btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }

 private:
  // registration helpers
  BodyRecord* FindOwnerBody(const Collider& c) const;
  void Attach(ColliderRecord& rec, BodyRecord* body);
  void Detach(ColliderRecord& rec);
  void ProcessRebinds();
  bool RebuildShape(ColliderRecord& rec);
  void ReattachAll(BodyRecord& body);
  void AddOwnObject(ColliderRecord& rec, const btTransform& pose);
  void RemoveOwnObject(ColliderRecord& rec);
  void AddToCompound(BodyRecord& body, ColliderRecord& rec);
  void RemoveFromCompound(BodyRecord& body, ColliderRecord& rec);
  void RefreshBody(BodyRecord& body);
  void RefreshFilter(btCollisionObject& obj, std::uint32_t group, std::uint32_t mask);
  std::uint32_t BodyGroup(const BodyRecord& body) const;
  void FreeCollider(ColliderRecord* rec);

  // sync helpers
  void SyncBody(BodyRecord& body);
  void SyncColliderObject(ColliderRecord& rec);
  void UpdateLayers(ColliderRecord& rec);
  void UpdateAabb(btCollisionObject& obj);
  std::uint32_t MovingLayers();
  std::uint32_t MayMoveLayers();
  void NoteEnteredMovingTree(const btCollisionObject& obj);
  void WriteBack();
  void WakeBodiesNear(const btVector3& min, const btVector3& max);

  // events
  void CollectPairs();
  void DiffPairs();
  void Dispatch();
  void EndPairsOf(ColliderRecord& rec);
  void QueueEvent(EventKind kind, const PairEntry& pair);
  void Deliver(const Event& e);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::unique_ptr<btEmptyShape> emptyShape_;
  std::unique_ptr<btOverlapFilterCallback> pairFilter_;
  void NoteProxyAdded();

  ShapeCache shapes_;  // outlives the records and compounds that point at its shapes
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<ColliderRecord*> rebinds_;
  std::uint32_t nextId_ = 1;

  // Pairs are collected as small runs with their points aside, so sorting and comparing them
  // each step moves a few bytes per pair whatever their contacts.
  std::vector<PairRun> runs_;
  std::vector<ContactSample> samples_;
  std::vector<PairEntry> current_, previous_;
  std::vector<Event> events_;
  std::vector<Event> dispatching_;
  std::vector<ColliderRecord*> scratch_;

  // The layers of the objects in the broadphase's tree of lately moved objects (every runner,
  // a handful of props), so a ray for fixed geometry need not walk it. Bullet moves objects
  // between its trees when boxes are updated, objects added or removed, and in a step.
  std::uint32_t movingLayers_ = 0;
  bool movingLayersKnown_ = false;
  // A superset of those layers that costs no walk of the tree: the layers of every body and
  // body-borne object (Bullet re-boxes them itself), and of any other object that entered the
  // tree in the last kTreeStages steps (the broadphase moves an object that stays put back to
  // the resting tree at the second step; one more for safety). A ray whose layers miss it
  // skips the tree outright.
  static constexpr int kTreeStages = 3;
  std::uint32_t bodyLayers_ = 0;
  bool bodyLayersKnown_ = false;
  std::uint32_t enteredLayers_[kTreeStages] = {};
  int enteredSlot_ = 0;
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

/// The world of the live PhysicsSystem, or null.
World* CurrentWorld();

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace eng::physics_detail
