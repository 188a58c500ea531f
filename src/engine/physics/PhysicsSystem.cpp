// The physics system: owns the world and runs it at each fixed step.
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/EngineContext.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/World.h"

namespace eng {

namespace {
// Registers one physics system per engine context and ties its world's lifetime to it.
// CurrentWorld reaches the world through that registration, which is how static calls and
// components find it or learn there is none.
struct CurrentPhysics {
  PhysicsSystem* system = nullptr;
};
PhysicsSystem*& CurrentSystem() { return EngineContext::Current().Get<CurrentPhysics>().system; }
}  // namespace

namespace physics_detail {
World* CurrentWorld() {
  PhysicsSystem* s = CurrentSystem();
  return s ? &s->world() : nullptr;
}
}  // namespace physics_detail

PhysicsSystem::PhysicsSystem() {
  Physics::ResetSettings();
  world_ = std::make_unique<physics_detail::World>();
  // Registered only once world_ is set, because CurrentWorld dereferences it for any registered
  // system.
  CurrentSystem() = this;
  if (!Engine::Exists()) return;
  // Bodies and colliders enabled before the system existed join the world now.
  Engine::Current().ForEachRoot([this](GameObject& root) {
    // Their OnEnable ran with no world to join, so they are added here; inactive ones are left for
    // a later OnEnable.
    for (Rigidbody* rb : root.GetComponentsInChildren<Rigidbody>())
      if (rb->isActiveAndEnabled()) world_->AddBody(*rb);
    for (Collider* c : root.GetComponentsInChildren<Collider>())
      if (c->isActiveAndEnabled()) world_->AddCollider(*c);
  });
}

PhysicsSystem::~PhysicsSystem() {
  // A newer system that has taken the registration keeps it. Clearing comes before the world is
  // destroyed, so lookups during teardown get null.
  if (auto* s = EngineContext::Current().Find<CurrentPhysics>(); s && s->system == this)
    s->system = nullptr;
  world_.reset();
}

PhysicsSystem* PhysicsSystem::Current() { return CurrentSystem(); }

void PhysicsSystem::PhysicsStep(float dt) {
  world_->Step(dt);
  // Runs after the step so that the poses recorded are the ones it produced.
  blend_.AfterStep([this](auto&& record) { world_->ForEachBody(record); });
}

std::size_t PhysicsSystem::bodyCount() const { return world_->bodyCount(); }
std::size_t PhysicsSystem::colliderCount() const { return world_->colliderCount(); }

}  // namespace eng
