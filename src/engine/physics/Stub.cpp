// Temporary bodies of the physics calls so code written against the headers links; the world
// behind them lands next.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace physics_detail {
// Gives the physics types bodies that link but simulate nothing. Component setters store their
// value and the getters read it back, forces and move requests are dropped, and the queries report
// no hits. Poses come straight from the object's transform, so they change only when something
// else moves the object. The two Bounds tests are real geometry, and gravity is kept as a plain
// value.
class World {};
}  // namespace physics_detail

// The limits are included, so a point lying on a face counts as inside. A coordinate that is not a
// number fails the comparison and counts as outside.
bool Bounds::Contains(const Vec3& p) const {
  return glm::all(glm::lessThanEqual(min(), p)) && glm::all(glm::lessThanEqual(p, max()));
}
// Boxes that only touch count as overlapping: on one axis, 0 to 1 and 1 to 2 pass because 1 <= 1.
// The test needs all three axes to overlap.
bool Bounds::Intersects(const Bounds& o) const {
  return glm::all(glm::lessThanEqual(min(), o.max())) && glm::all(glm::lessThanEqual(o.min(), max()));
}
Collider::~Collider() = default;
void Collider::SetIsTrigger(bool t) { isTrigger_ = t; }
void Collider::SetCenter(const Vec3& c) { center_ = c; }
// Answered from the object tree, not from a simulation's records.
Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }
// A box of no size at the object's position; the collider's centre, size and scale do not enter
// into it.
Bounds Collider::bounds() const { return Bounds{transform().position(), Vec3(0)}; }
Vec3 Collider::ClosestPoint(const Vec3& p) const { return p; }
void Collider::OnEnable() {}
void Collider::OnDisable() {}
void Collider::ShapeChanged() {}
void BoxCollider::SetSize(const Vec3& s) { size_ = s; }
void SphereCollider::SetRadius(float r) { radius_ = r; }
void CapsuleCollider::SetRadius(float r) { radius_ = r; }
void CapsuleCollider::SetHeight(float h) { height_ = h; }
void CapsuleCollider::SetDirection(int a) { direction_ = a; }

Rigidbody::~Rigidbody() = default;
void Rigidbody::SetMass(float m) { mass_ = m; }
// Reads back the last value set, since no step changes it.
Vec3 Rigidbody::velocity() const { return pendingVelocity_; }
void Rigidbody::SetVelocity(const Vec3& v) { pendingVelocity_ = v; }
Vec3 Rigidbody::angularVelocity() const { return pendingAngularVelocity_; }
void Rigidbody::SetAngularVelocity(const Vec3& w) { pendingAngularVelocity_ = w; }
void Rigidbody::SetIsKinematic(bool k) { isKinematic_ = k; }
void Rigidbody::SetUseGravity(bool g) { useGravity_ = g; }
void Rigidbody::SetDrag(float d) { drag_ = d; }
void Rigidbody::SetAngularDrag(float d) { angularDrag_ = d; }
void Rigidbody::SetConstraints(std::uint32_t c) { constraints_ = c; }
void Rigidbody::SetFreezeRotation(bool f) {
  // Sets or clears the rotation bits together; the other constraint bits keep their state either
  // way.
  constraints_ = f ? (constraints_ | kFreezeRotation) : (constraints_ & ~kFreezeRotation);
}
Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::MovePosition(const Vec3&) {}
void Rigidbody::MoveRotation(const Quat&) {}
void Rigidbody::AddForce(const Vec3&, ForceMode) {}
void Rigidbody::AddForceAtPosition(const Vec3&, const Vec3&, ForceMode) {}
void Rigidbody::AddTorque(const Vec3&, ForceMode) {}
void Rigidbody::AddExplosionForce(float, const Vec3&, float, float, ForceMode) {}
void Rigidbody::Sleep() {}
void Rigidbody::WakeUp() {}
bool Rigidbody::IsSleeping() const { return false; }
void Rigidbody::OnEnable() {}
void Rigidbody::OnDisable() {}

// The hit is left untouched, so a caller must look at the result before reading it.
bool Physics::Raycast(const Vec3&, const Vec3&, float, RaycastHit&, int, QueryTriggerInteraction) {
  return false;
}
bool Physics::Raycast(const Vec3&, const Vec3&, float, int, QueryTriggerInteraction) { return false; }
std::vector<RaycastHit> Physics::RaycastAll(const Vec3&, const Vec3&, float, int,
                                            QueryTriggerInteraction) {
  return {};
}
int Physics::RaycastNonAlloc(const Vec3&, const Vec3&, std::vector<RaycastHit>& r, float, int,
                             QueryTriggerInteraction) {
  // Cleared so that hits from an earlier call with the same list do not outlive the count of zero.
  r.clear();
  return 0;
}
std::vector<Collider*> Physics::OverlapSphere(const Vec3&, float, int, QueryTriggerInteraction) {
  return {};
}
namespace {
Vec3 g_gravity(0, -9.81f, 0);
}
Vec3 Physics::gravity() { return g_gravity; }
void Physics::SetGravity(const Vec3& g) { g_gravity = g; }
void Physics::IgnoreLayerCollision(int, int, bool) {}
bool Physics::GetIgnoreLayerCollision(int, int) { return false; }
bool Physics::queriesHitTriggers() { return true; }
void Physics::SetQueriesHitTriggers(bool) {}
void Physics::SyncTransforms() {}
void Physics::ResetSettings() {}

PhysicsSystem::PhysicsSystem() = default;
PhysicsSystem::~PhysicsSystem() = default;
// Callers have to expect null here.
PhysicsSystem* PhysicsSystem::Current() { return nullptr; }
void PhysicsSystem::PhysicsStep(float) {}
std::size_t PhysicsSystem::bodyCount() const { return 0; }
std::size_t PhysicsSystem::colliderCount() const { return 0; }
}  // namespace eng
