// The route test runner: it walks its own right-hand axis while its body turns to the waypoint,
// hops on a tap, and completes the level once at the end (a computer runner only stops).

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "race/GameManager.h"
#include "race/RouteHandler.h"
#include "race/TestPlayer.h"
#include "race/testingCollision.h"

namespace {

struct Rig {
  eng::Engine engine;
  race::RouteHandler* route = nullptr;
  race::TestPlayer* runner = nullptr;
  eng::Rigidbody* body = nullptr;

  // Waypoints along +x at 1, 2, 3 and a runner at the origin.
  explicit Rig(float yaw, bool isAi) {
    engine.AddSystem<eng::InputSystem>();
    engine.AddSystem<eng::PhysicsSystem>();
    eng::GameObject::Create("GameManager").AddComponent<BaseGame::GameManager>();
    auto& routeObj = eng::GameObject::Create("Route");
    route = &routeObj.AddComponent<race::RouteHandler>();
    for (int i = 1; i <= 3; ++i) {
      auto& po = eng::GameObject::Create("Path", &routeObj);
      po.transform().SetPosition({static_cast<float>(i), 0, 0});
      eng::GameObject::Create("Waypoint", &po);
      eng::GameObject::Create("Piece", &po);
      route->pathObjects.push_back(&po.transform());
    }
    auto& root = eng::GameObject::Create("TestRunner");
    root.transform().SetEulerAngles({0, yaw, 0});
    auto& bodyObj = eng::GameObject::Create("Body", &root);
    body = &bodyObj.AddComponent<eng::Rigidbody>();
    body->SetUseGravity(false);
    bodyObj.AddComponent<eng::CapsuleCollider>();
    runner = &root.AddComponent<race::TestPlayer>();
    runner->_rHandler = route;
    runner->_rigidBody = body;
    runner->speed = 2;
    runner->isAi = isAi;
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / eng::Time::kFixedStep + 0.5f); ++i)
      engine.Frame(eng::Time::kFixedStep);
  }
};

}  // namespace

TEST(TestPlayer, WalksTheRouteAndCompletesTheLevelOnceAtTheEnd) {
  for (bool isAi : {false, true}) {
    Rig rig(0, isAi);
    const int before = BaseGame::GameManager::completesForUpgrade;
    rig.Seconds(2.0f);
    EXPECT_TRUE(rig.runner->finished());
    EXPECT_EQ(rig.runner->currentPoint, 2);
    EXPECT_EQ(rig.runner->speed, 0);
    rig.Seconds(0.5f);  // standing at the end does not complete again
    EXPECT_EQ(BaseGame::GameManager::completesForUpgrade - before, isAi ? 0 : 1) << isAi;
  }
}

TEST(TestPlayer, FacingAcrossTheRouteItDriftsSidewaysWhileItsBodyTurnsToTheWaypoint) {
  Rig rig(90, false);  // its right-hand axis is world -z, the waypoints lie along +x
  rig.Seconds(1.0f);
  const glm::vec3 p = rig.runner->transform().position();
  EXPECT_NEAR(p.x, 0, 1e-3);
  EXPECT_NEAR(p.z, -2, 0.05);
  EXPECT_FALSE(rig.runner->finished());
  const glm::vec3 facing = rig.body->transform().forward();
  // towards the first waypoint as seen from the start (the direction is kept until it arrives)
  EXPECT_GT(glm::dot(glm::normalize(glm::vec3(facing.x, 0, facing.z)), glm::vec3(1, 0, 0)), 0.99f);
  eng::Input::QueueTap({10, 10});
  rig.engine.Frame(eng::Time::kFixedStep);
  EXPECT_NEAR(rig.body->velocity().y, race::TestPlayer::kHopSpeed, 1e-3);
}

TEST(TestingCollision, LogsOneLineForEveryContact) {
  eng::Engine engine;
  engine.AddSystem<eng::PhysicsSystem>();
  std::vector<std::string> lines;
  const int id = eng::Log::AddListener([&](eng::LogLevel level, std::string_view line) {
    if (level == eng::LogLevel::Error) lines.emplace_back(line);
  });
  eng::Log::SetEnabled(true);
  auto& floor = eng::GameObject::Create("Floor");
  floor.transform().SetLocalScale({10, 1, 10});
  floor.AddComponent<eng::BoxCollider>();
  auto& ball = eng::GameObject::Create("Ball");
  ball.transform().SetPosition({0, 1.5f, 0});
  ball.AddComponent<eng::SphereCollider>();
  ball.AddComponent<eng::Rigidbody>();
  ball.AddComponent<race::testingCollision>();
  for (int i = 0; i < 60; ++i) engine.Frame(eng::Time::kFixedStep);
  eng::Log::RemoveListener(id);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], race::testingCollision::kLine);
}
