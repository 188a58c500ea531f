// Bodies: falling and resting, frozen rotation, the kinematic switch, explosions, removal, and
// a static collider moved by script.
#include <glm/gtx/norm.hpp>

#include "physics_test_util.h"

namespace physics_test {
namespace {

using Bodies = PhysicsFixture;

TEST_F(Bodies, CapsuleFallsAndRestsOnBoxWithOneContact) {
  Box("Ground", Vec3(0, 0, 0), Vec3(10, 1, 10));
  eng::Rigidbody& rb = CapsuleBody("Body", Vec3(0, 3, 0));
  auto& log = rb.gameObject().AddComponent<EventLog>();
  rb.SetAngularVelocity(Vec3(3, 0, 2));  // frozen: must not turn
  Steps(150);
  // Ground top at 0.5, capsule half height 1.
  EXPECT_NEAR(rb.transform().position().y, 1.5f, 0.05f);
  EXPECT_LT(glm::length(rb.velocity()), 0.05f);
  EXPECT_NEAR(glm::dot(rb.transform().up(), Vec3(0, 1, 0)), 1.0f, 1e-4f);
  EXPECT_EQ(log.Count("CE Ground"), 1);
  EXPECT_EQ(log.Count("CX Ground"), 0);
  EXPECT_GT(log.lastEnter.relativeVelocity.y, 3.0f);  // the ground, seen from the falling body
  ASSERT_GT(log.lastEnter.contactCount, 0u);
  EXPECT_GT(log.lastEnter.contacts[0].normal.y, 0.9f);  // pushes the body up
  EXPECT_EQ(log.lastEnter.rigidbody, nullptr);
}

TEST_F(Bodies, GravityIsSettableAndPerBody) {
  EXPECT_EQ(eng::Physics::gravity(), Vec3(0, -9.81f, 0));
  eng::Rigidbody& floating = CapsuleBody("Floating", Vec3(0, 10, 0));
  floating.SetUseGravity(false);
  eng::Rigidbody& falling = CapsuleBody("Falling", Vec3(5, 10, 0));
  Steps(50);
  EXPECT_NEAR(floating.transform().position().y, 10.0f, 1e-4f);
  EXPECT_NEAR(falling.velocity().y, -9.81f, 0.3f);
  eng::Physics::SetGravity(Vec3(0, 9.81f, 0));
  Steps(100);
  EXPECT_GT(falling.velocity().y, 9.0f);
}

TEST_F(Bodies, KinematicSwitchFreezesFollowsTransformAndCarries) {
  eng::Rigidbody& rb = CapsuleBody("Lift", Vec3(0, 5, 0));
  Steps(10);
  rb.SetIsKinematic(true);
  float heldAt = rb.transform().position().y;
  Steps(30);
  EXPECT_NEAR(rb.transform().position().y, heldAt, 1e-4f);
  // Moved by script, it follows; a dynamic ball dropped on it rests on top.
  rb.transform().SetPosition(Vec3(0, 2, 0));
  auto& ball = eng::GameObject::Create("Ball");
  ball.transform().SetPosition(Vec3(0, 4.5f, 0));
  ball.AddComponent<eng::SphereCollider>().SetRadius(0.25f);
  auto& ballBody = ball.AddComponent<eng::Rigidbody>();
  Steps(60);
  EXPECT_NEAR(rb.position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(ball.transform().position().y, 3.25f, 0.06f);
  // Dynamic again: it falls, and keeps no speed from its time as kinematic.
  rb.SetIsKinematic(false);
  EXPECT_LT(glm::length(rb.velocity()), 1e-4f);
  Steps(20);
  EXPECT_LT(rb.transform().position().y, 1.5f);
  EXPECT_LT(ballBody.velocity().y, -1.0f);
}

TEST_F(Bodies, ExplosionThrowsNearBodiesAwayAndSparesFarOnes) {
  Box("Ground", Vec3(0, -0.5f, 0), Vec3(100, 1, 100));
  eng::Rigidbody& near = CapsuleBody("Near", Vec3(0, 1, 0));
  eng::Rigidbody& far = CapsuleBody("Far", Vec3(20, 1, 0));
  Steps(20);
  Vec3 centre(-1.5f, 0.5f, 0);
  near.AddExplosionForce(1000, centre, 5, 1.0f);
  far.AddExplosionForce(1000, centre, 5, 1.0f);
  Steps(1);
  EXPECT_GT(near.velocity().x, 3.0f);
  EXPECT_GT(near.velocity().y, 0.5f);  // the upward modifier lifts it
  EXPECT_LT(glm::length(far.velocity()), 1e-3f);
  Steps(20);
  EXPECT_GT(near.transform().position().x, 1.0f);
  // Impulse-type modes act at once and scale with mass as they should.
  far.SetMass(2);
  far.AddForce(Vec3(4, 0, 0), eng::ForceMode::Impulse);
  EXPECT_NEAR(far.velocity().x, 2.0f, 1e-4f);
  far.AddForce(Vec3(1, 0, 0), eng::ForceMode::VelocityChange);
  EXPECT_NEAR(far.velocity().x, 3.0f, 1e-4f);
}

TEST_F(Bodies, RemovingABodyTakesItOutOfTheWorld) {
  eng::Rigidbody& rb = CapsuleBody("Body", Vec3(0, 0, 5));
  auto probe = [] { return eng::Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 10.0f); };
  EXPECT_EQ(physics.bodyCount(), 1u);
  EXPECT_TRUE(probe());
  rb.gameObject().SetActive(false);
  EXPECT_EQ(physics.bodyCount(), 0u);
  EXPECT_EQ(physics.colliderCount(), 0u);
  EXPECT_FALSE(probe());
  Steps(10);  // it does not fall while off
  rb.gameObject().SetActive(true);
  EXPECT_TRUE(probe());
  EXPECT_NEAR(rb.transform().position().y, 0.0f, 1e-4f);
  // Without its body the collider stays as a static one; destroying it ends everything.
  eng::GameObject& obj = rb.gameObject();
  eng::Destroy(&rb);
  Steps(10);
  EXPECT_EQ(physics.bodyCount(), 0u);
  EXPECT_TRUE(probe());
  EXPECT_NEAR(obj.transform().position().y, 0.0f, 1e-4f);
  eng::Destroy(&obj);
  Steps(1);
  EXPECT_FALSE(probe());
  EXPECT_EQ(physics.colliderCount(), 0u);
}

TEST_F(Bodies, InstantiatedCopiesJoinTheWorldOnTheirOwn) {
  eng::Rigidbody& templ = CapsuleBody("Ball", Vec3(0, 10, 0));
  templ.gameObject().SetActive(false);
  EXPECT_EQ(physics.bodyCount(), 0u);
  auto& a = eng::Instantiate(templ.gameObject());
  a.SetActive(true);
  auto& b = eng::Instantiate(a);
  b.transform().SetPosition(Vec3(5, 20, 0));  // placed after copying, as spawners do
  EXPECT_EQ(physics.bodyCount(), 2u);
  Steps(25);
  EXPECT_NEAR(templ.transform().position().y, 10.0f, 1e-5f);
  EXPECT_LT(a.transform().position().y, 9.0f);
  EXPECT_LT(b.transform().position().y, 19.0f);
  EXPECT_NEAR(b.transform().position().x, 5.0f, 1e-4f);
}

TEST_F(Bodies, StaticColliderMovedByScriptCarriesAndDropsSleepers) {
  auto& shelf = Box("Shelf", Vec3(0, 0, 0), Vec3(2, 0.5f, 2));
  eng::Rigidbody& rb = CapsuleBody("Body", Vec3(0, 1.3f, 0));
  Steps(200);  // long enough to fall asleep
  EXPECT_NEAR(rb.transform().position().y, 1.25f, 0.05f);
  EXPECT_TRUE(rb.IsSleeping());
  shelf.transform().SetPosition(Vec3(5, 0, 0));
  Steps(30);
  EXPECT_LT(rb.transform().position().y, 0.5f);
  // A grown (scaled) static collider is rebuilt at its new size.
  shelf.transform().SetPosition(Vec3(0, -10, 0));
  shelf.transform().SetLocalScale(Vec3(10, 1, 10));
  Steps(1);
  EXPECT_NEAR(shelf.GetComponent<eng::BoxCollider>()->bounds().size().x, 20.0f, 1e-3f);
}

// Bodies that never touch are solved in batches; a body's motion must not depend on which other
// bodies share its batch or how long they take to settle.
TEST_F(Bodies, ABodyMovesTheSameWhateverElseIsInTheWorld) {
  Box("Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
  Box("Kerb", Vec3(2, 0.2f, 0), Vec3(1, 0.4f, 6));
  struct Pose {
    Vec3 position, velocity;
  };
  auto race = [&](int others) {
    std::vector<eng::Rigidbody*> crowd;
    for (int i = 0; i < others; ++i) {
      eng::Rigidbody& o =
          CapsuleBody("Other", Vec3(-60.0f + 4 * (i % 30), 2 + i % 3, 20.0f + 4 * (i / 30)));
      o.SetVelocity(Vec3(0.5f * (i % 5), 0, -1.0f * (i % 4)));  // sliding, settling at odd times
      crowd.push_back(&o);
    }
    eng::Rigidbody& runner = CapsuleBody("Runner", Vec3(0, 2, 0));
    runner.SetVelocity(Vec3(3, 0, 0.4f));  // lands, slides into the kerb and along it
    std::vector<Pose> poses;
    for (int step = 0; step < 120; ++step) {
      Steps(1);
      poses.push_back({runner.transform().position(), runner.velocity()});
    }
    eng::Destroy(&runner.gameObject());
    for (eng::Rigidbody* o : crowd) eng::Destroy(&o->gameObject());
    Steps(1);
    return poses;
  };
  const std::vector<Pose> alone = race(0);
  const std::vector<Pose> crowded = race(60);
  ASSERT_EQ(alone.size(), crowded.size());
  for (std::size_t i = 0; i < alone.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i);
    ASSERT_EQ(alone[i].position, crowded[i].position);
    ASSERT_EQ(alone[i].velocity, crowded[i].velocity);
  }
  EXPECT_GT(alone.back().position.x, 1.0f);  // it did travel, up to the kerb
}

}  // namespace
}  // namespace physics_test
