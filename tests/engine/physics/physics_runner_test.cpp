// The runner build: a root moved by script along the route each physics step, and a child body
// with a capsule that falls, lands and jumps under physics while the root carries it along.
#include "physics_test_util.h"

namespace physics_test {
namespace {

using Runner = PhysicsFixture;

class RootMover : public eng::ComponentT<RootMover> {
 public:
  Vec3 velocity{3, 0, 0};
  void OnFixedStep() override { transform().Translate(velocity * eng::Time::deltaTime()); }
};

TEST_F(Runner, ChildBodyLandsOnPlatformAndFollowsTheScriptMovedRoot) {
  Box("Platform", Vec3(10, -0.5f, 0), Vec3(24, 1, 2), 8);  // top at 0, from x -2 to 22
  auto& root = eng::GameObject::Create("Runner");
  auto& mover = root.AddComponent<RootMover>();
  eng::Rigidbody& body = CapsuleBody("Body", Vec3(0, 3, 0), 9, &root);
  auto& log = body.gameObject().AddComponent<EventLog>();
  Steps(75);  // 1.5 s: fallen and landed
  Vec3 local = body.transform().localPosition();
  EXPECT_NEAR(local.y, 1.0f, 0.05f);
  EXPECT_NEAR(local.x, 0.0f, 0.05f);
  EXPECT_NEAR(body.transform().position().x, root.transform().position().x, 0.05f);
  Steps(175);  // 5 s in all: carried along the platform, standing on it
  EXPECT_NEAR(root.transform().position().x, 15.0f, 0.05f);
  EXPECT_NEAR(body.transform().position().y, 1.0f, 0.05f);
  EXPECT_NEAR(body.transform().localPosition().x, 0.0f, 0.05f);
  EXPECT_EQ(log.events, (std::vector<std::string>{"CE Platform"}));  // one landing, no flicker
  eng::RaycastHit ground;
  ASSERT_TRUE(eng::Physics::Raycast(body.transform().position(), Vec3(0, -1, 0), 1.5f, ground));
  EXPECT_EQ(ground.gameObject->Name(), "Platform");
  // A jump: the body rises under physics while the root keeps carrying it.
  body.SetVelocity(Vec3(0, 6, 0));
  Steps(20);
  EXPECT_GT(body.transform().localPosition().y, 2.0f);
  EXPECT_NEAR(body.transform().localPosition().x, 0.0f, 0.05f);
  Steps(60);
  EXPECT_NEAR(body.transform().localPosition().y, 1.0f, 0.05f);
  EXPECT_EQ(log.Count("CE Platform"), 2);
  // Past the platform's end it falls.
  Steps(150);
  EXPECT_GT(root.transform().position().x, 23.0f);
  EXPECT_LT(body.transform().position().y, -1.0f);
  // A runner stopped in front of something stands still on its platform.
  mover.velocity = Vec3(0);
  root.transform().SetPosition(Vec3(5, 0, 0));
  body.transform().SetLocalPosition(Vec3(0, 1.5f, 0));
  body.SetVelocity(Vec3(0));
  Steps(100);
  EXPECT_NEAR(body.transform().position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(body.transform().position().y, 1.0f, 0.05f);
}

}  // namespace
}  // namespace physics_test
