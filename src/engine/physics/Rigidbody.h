#pragma once
// Rigidbody: puts its object (and the colliders on it and below it) under physics control:
// mass, velocity, gravity, drag, kinematic switch, frozen axes, forces and explosions.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/WorldHandle.h"

namespace eng {

enum class ForceMode {
  Force,           ///< continuous force (N), applied over the next step, mass-dependent
  Acceleration,    ///< continuous acceleration, applied over the next step, mass-independent
  Impulse,         ///< instant impulse (N s), mass-dependent
  VelocityChange,  ///< instant velocity change, mass-independent
};

/// Axes the solver may not move or turn (bit flags, combine with |).
enum RigidbodyConstraints : std::uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody final : public ComponentT<Rigidbody> {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other) = default;
  ~Rigidbody() override;

  bool IsBehaviour() const override { return false; }

  float mass() const { return mass_; }
  void SetMass(float kg);
  /// Linear velocity in world units per second.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  /// Angular velocity in radians per second (world axes).
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);

  /// A kinematic body follows its Transform (or MovePosition) and pushes dynamic bodies.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  /// Linear drag: velocity decays by about `drag` per second.
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  std::uint32_t constraints() const { return constraints_; }
  void SetConstraints(std::uint32_t rigidbodyConstraints);
  bool freezeRotation() const { return (constraints_ & kFreezeRotation) == kFreezeRotation; }
  void SetFreezeRotation(bool freeze);

  /// The body's world pose as physics has it.
  Vec3 position() const;
  Quat rotation() const;
  /// Moves the body at the next step (a kinematic body sweeps and pushes what it meets).
  void MovePosition(const Vec3& worldPosition);
  void MoveRotation(const Quat& worldRotation);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  /// Pushes the body away from `centre`, fading linearly to nothing at `radius` (0: no fade).
  /// The push acts at the body's point nearest the centre; `upwardsModifier` lowers the centre
  /// used for the direction, so the push lifts the body.
  void AddExplosionForce(float strength, const Vec3& centre, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::World;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  std::uint32_t constraints_ = kFreezeNone;
  // Kept while the body is out of the world, applied when it enters.
  Vec3 pendingVelocity_{0.0f};
  Vec3 pendingAngularVelocity_{0.0f};
  physics_detail::WorldHandle<physics_detail::BodyRecord> record_;
};

}  // namespace eng
