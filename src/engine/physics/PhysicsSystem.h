#pragma once
// The engine system that owns the physics world: each step it syncs moved Transforms into it,
// simulates one fixed step, writes body poses back and dispatches trigger and contact events,
// then records the poses that rendering blends between.

#include <cstddef>
#include <memory>

#include "engine/core/System.h"
#include "engine/physics/PoseBlend.h"

namespace eng {

namespace physics_detail {
class World;
}

class PhysicsSystem final : public System {
 public:
  /// Creating the system resets the physics settings (gravity, layer matrix, trigger queries).
  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  /// The live system, or null when none exists.
  static PhysicsSystem* Current();

  void BeforeSteps() override { blend_.BeforeSteps(); }
  void PhysicsStep(float dt) override;

  /// Bodies and colliders currently in the world (for tests and diagnostics).
  std::size_t bodyCount() const;
  std::size_t colliderCount() const;

  physics_detail::World& world() { return *world_; }
  /// The drawn poses of the bodies, blended between the last two steps.
  PoseBlend& poseBlend() { return blend_; }

 private:
  std::unique_ptr<physics_detail::World> world_;
  PoseBlend blend_;
};

}  // namespace eng
