// Rigidbody: its settings, forces and pose, forwarded to its body in the physics world.
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/World.h"

namespace eng {

using physics_detail::CurrentWorld;
using physics_detail::ToBt;
using physics_detail::ToVec;
using physics_detail::World;

// Holds a body's settings and passes them, with forces and target poses, to its Bullet body while
// it is in the world. OnEnable puts the body in; OnDisable and the destructor take it out. Methods
// ask BodyOf or record_ whether there is a body to act on, and otherwise fall back to the pending
// velocities or the Transform, or do nothing. Settings are stored in members first, so they can be
// changed without a world.
Rigidbody::~Rigidbody() {
  if (auto* w = CurrentWorld()) w->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  if (auto* w = CurrentWorld()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (auto* w = CurrentWorld()) w->RemoveBody(*this);
}

namespace {
// Call this after writing the member: the world receives the component, not the new value.
void Changed(Rigidbody& rb) {
  if (auto* w = CurrentWorld()) w->BodySettingsChanged(rb);
}
}  // namespace

void Rigidbody::SetMass(float kg) {
  mass_ = kg;
  Changed(*this);
}

Vec3 Rigidbody::velocity() const {
  btRigidBody* b = World::BodyOf(*this);
  return b ? ToVec(b->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  pendingVelocity_ = v;
  if (btRigidBody* b = World::BodyOf(*this)) {
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());  // frozen axes stay still
    b->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  btRigidBody* b = World::BodyOf(*this);
  return b ? ToVec(b->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  pendingAngularVelocity_ = w;
  if (btRigidBody* b = World::BodyOf(*this)) {
    // Scaling per axis drops spin about frozen axes: (1, 2, 3) with factor (0, 1, 0) becomes (0,
    // 2, 0).
    b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
    b->activate(true);
  }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  Changed(*this);
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  Changed(*this);
}

void Rigidbody::SetDrag(float d) {
  drag_ = d;
  Changed(*this);
}

void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = d;
  Changed(*this);
}

void Rigidbody::SetConstraints(std::uint32_t c) {
  constraints_ = c;
  Changed(*this);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Touches only the three rotation bits. Starting from kFreezePositionY | kFreezeRotationX (4 |
  // 16 = 20), freezing gives 116 and unfreezing then gives 4, so the earlier single-axis rotation
  // freeze is not restored.
  SetConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~kFreezeRotation));
}

Vec3 Rigidbody::position() const {
  btRigidBody* b = World::BodyOf(*this);
  return b ? ToVec(b->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
  btRigidBody* b = World::BodyOf(*this);
  return b ? physics_detail::ToQuat(b->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::MovePosition(const Vec3& p) {
  auto* rec = record_.get();
  if (!rec) {
    transform().SetPosition(p);
    return;
  }
  // The first move since the target was last cleared starts from the current pose, so the rotation
  // holds if only a position is given. Later calls keep what MoveRotation has already set.
  if (!rec->hasMoveTarget) rec->moveTarget = rec->body->getWorldTransform();
  rec->hasMoveTarget = true;
  rec->moveTarget.setOrigin(ToBt(p));
}

void Rigidbody::MoveRotation(const Quat& q) {
  auto* rec = record_.get();
  if (!rec) {
    transform().SetRotation(q);
    return;
  }
  // Shares the target with MovePosition, so the two calls combine in either order.
  if (!rec->hasMoveTarget) rec->moveTarget = rec->body->getWorldTransform();
  rec->hasMoveTarget = true;
  rec->moveTarget.setRotation(ToBt(glm::normalize(q)));
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  btRigidBody* b = World::BodyOf(*this);
  if (!b) {
    // Out of the world: instant changes are kept for when it enters, forces are lost.
    if (mode == ForceMode::VelocityChange) pendingVelocity_ += force;
    // An impulse of 10 on 2 kg adds 5 to the velocity. The floor on the mass avoids dividing by
    // zero.
    if (mode == ForceMode::Impulse) pendingVelocity_ += force / std::max(mass_, 1e-4f);
    return;
  }
  if (isKinematic_) return;
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Dividing by the inverse mass multiplies by the mass, which Bullet divides out again: 3 on
      // a 2 kg body becomes a force of 6 and accelerates it by 3.
      b->applyCentralForce(f / b->getInvMass());
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      // Setting a velocity bypasses the linear factor that Bullet applies to forces and impulses,
      // so it is applied here to keep frozen axes still.
      b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
      break;
  }
  b->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  btRigidBody* b = World::BodyOf(*this);
  // Without a body there is no centre of mass to measure from, so AddForce keeps the instant modes
  // as plain linear velocity, without spin. For a kinematic body in the world it does nothing.
  if (!b || isKinematic_) {
    AddForce(force, mode);
    return;
  }
  btVector3 f = ToBt(force);
  // Bullet takes the point as an offset from the centre of mass in world axes, not as a world
  // position.
  btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      b->applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      b->applyForce(f / b->getInvMass(), rel);
      break;
    case ForceMode::Impulse:
      b->applyImpulse(f, rel);
      break;
    case ForceMode::VelocityChange:
      b->applyImpulse(f / b->getInvMass(), rel);
      break;
  }
  b->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  btRigidBody* b = World::BodyOf(*this);
  // Unlike AddForce, nothing is kept for a body outside the world, even in the instant modes.
  if (!b || isKinematic_) return;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Inverting the inverse inertia gives the world inertia tensor, which turns the wanted
      // angular acceleration into a torque.
      b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      b->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
      break;
  }
  b->activate(true);
}

void Rigidbody::AddExplosionForce(float strength, const Vec3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
  auto* rec = record_.get();
  if (!rec || isKinematic_) return;
  // The push acts at the body's point nearest the explosion.
  Vec3 at = position();
  // A negative value means no collider has been tried yet. With no colliders, the push acts at the
  // body's position.
  float best = -1;
  for (const auto* cr : rec->children) {
    Vec3 p = cr->collider->ClosestPoint(centre);
    float d = glm::length(p - centre);
    if (best < 0 || d < best) {
      best = d;
      at = p;
    }
  }
  float dist = glm::length(at - centre);
  if (radius > 0 && dist > radius) return;
  // With radius 4 and the nearest point 1 away, 0.75 of the strength is left. Distance is measured
  // from the real centre, not the lowered one.
  float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
  Vec3 from = centre - Vec3(0, upwardsModifier, 0);
  Vec3 dir = at - from;
  float len = glm::length(dir);
  // With no usable direction, as when the centre lies inside a collider that returns the centre
  // itself, the push goes straight up.
  dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
  AddForceAtPosition(dir * (strength * falloff), at, mode);
}

void Rigidbody::Sleep() {
  if (btRigidBody* b = World::BodyOf(*this); b && !isKinematic_) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  // Passing true makes Bullet activate static and kinematic bodies too, which it would otherwise
  // skip.
  if (btRigidBody* b = World::BodyOf(*this)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = World::BodyOf(*this);
  // A body outside the world counts as awake, as does one that Bullet has only marked as ready to
  // sleep.
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace eng
