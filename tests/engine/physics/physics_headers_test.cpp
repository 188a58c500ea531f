/*
 * Checks at compile time that layer numbers become bit masks, and at run time that a rigid body
 * reports the rotation freeze set on it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

TEST(PhysicsApi, LayerMasksAreBits) {
  // Layer 8 gives 1 << 8 = 256; static_assert also needs LayerMask to stay constexpr, so a break
  // stops the build, not just this test.
  static_assert(eng::Physics::LayerMask(8) == 256);
  static_assert(eng::Physics::LayerMask(11) == 2048);
  eng::Engine engine;
  engine.AddSystem<eng::PhysicsSystem>();
  auto& o = eng::GameObject::Create("body");
  auto& rb = o.AddComponent<eng::Rigidbody>();
  o.AddComponent<eng::CapsuleCollider>();
  rb.SetFreezeRotation(true);
  EXPECT_TRUE(rb.freezeRotation());
}
