// Collider components: their settings and their registration with the physics world.
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"

namespace eng {

using physics_detail::CurrentWorld;

// Faces count as inside, and in Intersects boxes that merely touch overlap.
bool Bounds::Contains(const Vec3& p) const {
  return glm::all(glm::lessThanEqual(min(), p)) && glm::all(glm::lessThanEqual(p, max()));
}

bool Bounds::Intersects(const Bounds& o) const {
  return glm::all(glm::lessThanEqual(min(), o.max())) &&
         glm::all(glm::lessThanEqual(o.min(), max()));
}

Collider::~Collider() {
  // The world holds a record of this collider, so it must be told even when destruction comes
  // without OnDisable.
  if (auto* w = CurrentWorld()) w->RemoveCollider(*this);
}

void Collider::OnEnable() {
  if (auto* w = CurrentWorld()) w->AddCollider(*this);
}

void Collider::OnDisable() {
  if (auto* w = CurrentWorld()) w->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (auto* w = CurrentWorld()) w->ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  // An unchanged flag skips the world update; the other setters notify even when the value is the
  // same.
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  // With a world record, the world's own assignment answers; otherwise the hierarchy is searched,
  // so the question also works before the collider is enabled.
  if (record_) {
    auto* w = CurrentWorld();
    return w ? w->AttachedBody(*this) : nullptr;
  }
  return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
  auto* w = CurrentWorld();
  // Without a world the box has zero extents and ignores the centre offset.
  return w ? w->BoundsOf(*this) : Bounds{transform().position(), Vec3(0.0f)};
}

Vec3 Collider::ClosestPoint(const Vec3& worldPoint) const {
  // A static call, so it does not depend on a current world.
  return physics_detail::World::ClosestPoint(*this, worldPoint);
}

void BoxCollider::SetSize(const Vec3& s) {
  size_ = s;
  ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  // Stored as given, even below twice the radius, so height() can differ from the height in
  // effect.
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // The axis is not range-checked here; callers must pass 0, 1 or 2.
  direction_ = axis;
  ShapeChanged();
}

}  // namespace eng
