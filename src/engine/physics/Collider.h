#pragma once
// Colliders: box, sphere and capsule shapes with a trigger flag and a centre offset. A collider
// belongs to the nearest Rigidbody on its object or an ancestor; without one it is static and
// follows its Transform (scripts may move, turn and scale it).

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/WorldHandle.h"

namespace eng {

class Rigidbody;

/// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  ///< half the size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(const Vec3& p) const;
  bool Intersects(const Bounds& other) const;
};

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
 public:
  using ComponentSelf = Collider;
  using ComponentParent = Component;
  Collider() = default;
  Collider(const Collider& other) = default;
  ~Collider() override;

  bool IsBehaviour() const override { return false; }
  virtual ColliderShape shapeType() const = 0;

  /// A trigger reports enter / exit instead of blocking.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  /// Offset of the shape from the object's origin, in the object's local space.
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);

  /// The body this collider belongs to, or null when it is static.
  Rigidbody* attachedRigidbody() const;
  /// World-space box around the shape (empty at the object's position while not in the world).
  Bounds bounds() const;
  /// The point of this collider nearest to `worldPoint` (the point itself when inside).
  Vec3 ClosestPoint(const Vec3& worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Derived setters call this so the world rebuilds the shape.
  void ShapeChanged();

 private:
  friend class physics_detail::World;
  bool isTrigger_ = false;
  Vec3 center_{0.0f};
  physics_detail::WorldHandle<physics_detail::ColliderRecord> record_;
};

class BoxCollider final : public ComponentT<BoxCollider, Collider> {
 public:
  ColliderShape shapeType() const override { return ColliderShape::Box; }
  /// Full size along the object's local axes, before the object's scale.
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& s);

 private:
  Vec3 size_{1.0f};
};

class SphereCollider final : public ComponentT<SphereCollider, Collider> {
 public:
  ColliderShape shapeType() const override { return ColliderShape::Sphere; }
  float radius() const { return radius_; }
  void SetRadius(float r);

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider final : public ComponentT<CapsuleCollider, Collider> {
 public:
  ColliderShape shapeType() const override { return ColliderShape::Capsule; }
  float radius() const { return radius_; }
  void SetRadius(float r);
  /// Full height including both caps; never less than twice the radius in effect.
  float height() const { return height_; }
  void SetHeight(float h);
  /// Axis of the capsule: 0 = X, 1 = Y (default), 2 = Z.
  int direction() const { return direction_; }
  void SetDirection(int axis);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace eng
