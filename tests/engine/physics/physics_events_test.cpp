// Trigger and contact events: once per entry, to both sides and to the body's object, the layer
// matrix, and what disabling, switching off and destroying do to a pair.
#include "physics_test_util.h"

namespace physics_test {
namespace {

using Events = PhysicsFixture;

// A weightless sphere body on a child object, so events must reach the body's object too.
struct Mover {
  eng::Rigidbody* body;
  EventLog* onBody;
  EventLog* onCollider;
};

Mover MakeMover(Vec3 pos, int layer = 0) {
  auto& root = eng::GameObject::Create("Mover");
  root.SetLayer(layer);
  root.transform().SetPosition(pos);
  auto& rb = root.AddComponent<eng::Rigidbody>();
  rb.SetUseGravity(false);
  auto& part = eng::GameObject::Create("MoverPart", &root);
  part.SetLayer(layer);
  part.AddComponent<eng::SphereCollider>().SetRadius(0.25f);
  return {&rb, &root.AddComponent<EventLog>(), &part.AddComponent<EventLog>()};
}

TEST_F(Events, TriggerEnterFiresOncePerEntryAndExitOnLeaving) {
  auto& zone = Box("Zone", Vec3(0, 0, 0), Vec3(1, 1, 1), 0, true);
  auto& zoneLog = zone.AddComponent<EventLog>();
  Mover m = MakeMover(Vec3(-3, 0, 0));
  m.body->SetVelocity(Vec3(5, 0, 0));
  Steps(60);  // through the zone and out
  ASSERT_GT(m.body->transform().position().x, 2.0f);
  EXPECT_EQ(m.onBody->events, (std::vector<std::string>{"TE Zone", "TX Zone"}));
  EXPECT_EQ(m.onCollider->events, m.onBody->events);
  EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"TE MoverPart", "TX MoverPart"}));
  m.body->SetVelocity(Vec3(-5, 0, 0));  // and back again
  Steps(60);
  EXPECT_EQ(m.onBody->Count("TE Zone"), 2);
  EXPECT_EQ(m.onBody->Count("TX Zone"), 2);
  EXPECT_EQ(m.onBody->Count("CE Zone"), 0);
  // Kinematic and moved by its transform (a runner on a ladder), it still enters triggers.
  m.body->SetIsKinematic(true);
  m.body->transform().SetPosition(Vec3(0, 0, 0));
  Steps(2);
  EXPECT_EQ(m.onBody->Count("TE Zone"), 3);
  m.body->transform().SetPosition(Vec3(0, 3, 0));
  Steps(2);
  EXPECT_EQ(m.onBody->Count("TX Zone"), 3);
}

TEST_F(Events, TriggerMovedByScriptOntoARestingBodyFires) {
  auto& zone = Box("FailTrigger", Vec3(10, 0, 0), Vec3(2, 2, 2), 0, true);
  Mover m = MakeMover(Vec3(0, 0, 0));
  Steps(5);
  zone.transform().SetPosition(Vec3(0, 0, 0));
  Steps(2);
  EXPECT_EQ(m.onBody->events, (std::vector<std::string>{"TE FailTrigger"}));
}

TEST_F(Events, SwitchingOffOrDestroyingEndsPairsSensibly) {
  auto& zone = Box("Zone", Vec3(0, 0, 0), Vec3(2, 2, 2), 0, true);
  auto& zoneLog = zone.AddComponent<EventLog>();
  Mover m = MakeMover(Vec3(0, 0, 0));
  Steps(2);
  ASSERT_EQ(m.onBody->events, (std::vector<std::string>{"TE Zone"}));
  // A disabled trigger: the body is told it left; enabled again, it is entered again.
  zone.GetComponent<eng::BoxCollider>()->SetEnabled(false);
  Steps(2);
  EXPECT_EQ(m.onBody->events, (std::vector<std::string>{"TE Zone", "TX Zone"}));
  zone.GetComponent<eng::BoxCollider>()->SetEnabled(true);
  Steps(2);
  EXPECT_EQ(m.onBody->Count("TE Zone"), 2);
  // The body switched off: the zone hears of it, the switched-off body does not.
  m.body->gameObject().SetActive(false);
  Steps(2);
  EXPECT_EQ(zoneLog.Count("TX MoverPart"), 2);
  EXPECT_EQ(m.onBody->Count("TX Zone"), 1);
  m.body->gameObject().SetActive(true);
  Steps(2);
  EXPECT_EQ(m.onBody->Count("TE Zone"), 3);
  // Destroyed: neither side gets an event about it, and nothing dangles.
  eng::Destroy(&zone);
  Steps(3);
  EXPECT_EQ(m.onBody->Count("TX Zone"), 1);
}

TEST_F(Events, ContactNamesThePartOfACompoundThatWasTouched) {
  Box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  auto& cart = eng::GameObject::Create("Cart");
  cart.transform().SetPosition(Vec3(0, 0.5f, 0));
  Box("LeftPart", Vec3(-2, 0.5f, 0), Vec3(1, 1, 1), 0, false, &cart);
  Box("RightPart", Vec3(2, 0.5f, 0), Vec3(1, 1, 1), 0, false, &cart);
  cart.AddComponent<eng::Rigidbody>().SetMass(50);
  auto& cartLog = cart.AddComponent<EventLog>();
  auto& ball = eng::GameObject::Create("Ball");
  ball.transform().SetPosition(Vec3(2, 3, 0));
  ball.AddComponent<eng::SphereCollider>().SetRadius(0.3f);
  ball.AddComponent<eng::Rigidbody>();
  auto& ballLog = ball.AddComponent<EventLog>();
  Steps(60);
  EXPECT_EQ(ballLog.Count("CE RightPart"), 1);
  EXPECT_EQ(ballLog.Count("CE LeftPart"), 0);
  EXPECT_EQ(cartLog.Count("CE Ball"), 1);    // told on the body's object, about the ball
  EXPECT_EQ(cartLog.Count("CE Ground"), 2);  // both parts stand on the ground
}

TEST_F(Events, LayerNineNeverCollidesWithItself) {
  eng::Physics::IgnoreLayerCollision(9, 9);
  EXPECT_TRUE(eng::Physics::GetIgnoreLayerCollision(9, 9));
  EXPECT_FALSE(eng::Physics::GetIgnoreLayerCollision(9, 8));
  Box("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), 8);
  eng::Rigidbody& lower = CapsuleBody("Lower", Vec3(0, 1, 0), 9);
  eng::Rigidbody& upper = CapsuleBody("Upper", Vec3(0, 3.5f, 0), 9);
  auto& upperLog = upper.gameObject().AddComponent<EventLog>();
  Box("Zone9", Vec3(0, 2.5f, 0), Vec3(3, 0.5f, 3), 9, true);
  Steps(100);
  // The upper body falls through the lower one (and the layer-9 zone) onto the ground.
  EXPECT_NEAR(upper.transform().position().y, 1.0f, 0.06f);
  EXPECT_NEAR(lower.transform().position().y, 1.0f, 0.06f);
  EXPECT_EQ(upperLog.events, (std::vector<std::string>{"CE Ground"}));
  EXPECT_TRUE(
      eng::Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f));  // queries still see them
}

TEST_F(Events, IgnoringLayersLaterEndsTouchingPairs) {
  Box("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), 8);
  eng::Rigidbody& body = CapsuleBody("Body", Vec3(0, 1, 0), 9);
  auto& log = body.gameObject().AddComponent<EventLog>();
  Steps(20);
  ASSERT_EQ(log.events, (std::vector<std::string>{"CE Ground"}));
  eng::Physics::IgnoreLayerCollision(8, 9);
  Steps(40);
  EXPECT_EQ(log.events, (std::vector<std::string>{"CE Ground", "CX Ground"}));
  EXPECT_LT(body.transform().position().y, 0.0f);  // it fell through
}

// Which way round a pair is named, and which object is on which layer, makes no difference.
struct LayerPairCase {
  int ignoreA, ignoreB;  // the pair as passed to IgnoreLayerCollision
  int bodyLayer, groundLayer;
};

class IgnoredLayerPair : public PhysicsFixture,
                         public ::testing::WithParamInterface<LayerPairCase> {};

TEST_P(IgnoredLayerPair, WorksBothWaysRound) {
  const LayerPairCase c = GetParam();
  eng::Physics::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
  EXPECT_TRUE(eng::Physics::GetIgnoreLayerCollision(8, 9));
  EXPECT_TRUE(eng::Physics::GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(eng::Physics::GetIgnoreLayerCollision(8, 8));
  Box("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), c.groundLayer);
  eng::Rigidbody& body = CapsuleBody("Body", Vec3(0, 1.5f, 0), c.bodyLayer);
  auto& log = body.gameObject().AddComponent<EventLog>();
  Steps(40);
  EXPECT_TRUE(log.events.empty());
  EXPECT_LT(body.transform().position().y, 0.0f) << "it fell through the ground";

  eng::Physics::IgnoreLayerCollision(c.ignoreB, c.ignoreA, false);  // named the other way round
  EXPECT_FALSE(eng::Physics::GetIgnoreLayerCollision(8, 9));
  EXPECT_FALSE(eng::Physics::GetIgnoreLayerCollision(9, 8));
}

INSTANTIATE_TEST_SUITE_P(Orders, IgnoredLayerPair,
                         ::testing::Values(LayerPairCase{8, 9, 9, 8}, LayerPairCase{9, 8, 9, 8},
                                           LayerPairCase{8, 9, 8, 9}, LayerPairCase{9, 8, 8, 9}));

}  // namespace
}  // namespace physics_test
