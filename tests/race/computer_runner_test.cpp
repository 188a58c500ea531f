// A computer runner's own jumps through the real Player and PathHoleCheck: blocked, it jumps at
// the first physics step whose draw from 0 to 99 is 76 or more (24 in 100 per step), at most one
// decided jump in 0.2 s; over a gap the hole probe jumps once, once more while still falling, and
// never a third time until it sees path again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "race/GameManager.h"
#include "race/Layers.h"
#include "race/PathHoleCheck.h"
#include "race/Player.h"
#include "race/RouteHandler.h"

namespace {

constexpr int kJumpFrom = 76;  // the documented threshold of the 0..99 draw

// The draws a seed gives, in the order the jump decision takes them.
std::vector<int> Draws(std::uint64_t seed, int n) {
  eng::Random::Seed(seed);
  std::vector<int> d(static_cast<std::size_t>(n));
  for (int& v : d) v = eng::Random::Range(0, 100);
  return d;
}

// The first seed whose first draws are `first`, so a test can pick the draw it needs.
std::uint64_t SeedStartingWith(const std::vector<int>& first) {
  for (std::uint64_t seed = 1;; ++seed)
    if (Draws(seed, static_cast<int>(first.size())) == first) return seed;
}

// A computer runner at the origin heading along +z for a waypoint 5 ahead. Its body floats (no
// gravity), so only its own jumps move it up.
struct AiRig {
  eng::Engine engine;
  race::Player* runner = nullptr;
  eng::Rigidbody* body = nullptr;
  race::PathHoleCheck* hole = nullptr;

  AiRig() {
    BaseGame::GameManager::isPause = false;
    engine.AddSystem<eng::PhysicsSystem>();
    auto& routeObj = eng::GameObject::Create("Route");
    auto& route = routeObj.AddComponent<race::RouteHandler>();
    auto& path = eng::GameObject::Create("Path 0", &routeObj);
    path.transform().SetPosition({0, 0, 5});
    eng::GameObject::Create("Waypoint", &path);
    eng::GameObject::Create("Piece", &path);
    route.pathObjects.push_back(&path.transform());

    auto& root = eng::GameObject::Create("Rosie");
    runner = &root.AddComponent<race::Player>();
    runner->isAi = true;
    runner->speed = 1;
    runner->_rHandler = &route;
    auto& bodyObj = eng::GameObject::Create("Body", &root);
    bodyObj.SetLayer(race::kRunnerLayer);
    bodyObj.transform().SetLocalPosition({0, 0.25f, 0});
    body = &bodyObj.AddComponent<eng::Rigidbody>();
    body->SetUseGravity(false);
    bodyObj.AddComponent<eng::SphereCollider>().SetRadius(0.2f);
    runner->_rBody = body;
    hole = &bodyObj.AddComponent<race::PathHoleCheck>();
    hole->_player = runner;
  }
  eng::GameObject& Box(const char* name, glm::vec3 centre, glm::vec3 size, int layer) {
    auto& box = eng::GameObject::Create(name);
    box.SetLayer(layer);
    box.transform().SetPosition(centre);
    box.AddComponent<eng::BoxCollider>().SetSize(size);
    return box;
  }
  void Step() { engine.Frame(eng::Time::kFixedStep); }
  float Rise() const { return body->velocity().y; }
};

TEST(ComputerRunner, BlockedItJumpsAtTheFirstDrawOfSeventySixOrMore) {
  // The threshold itself: one blocked step with a chosen first draw.
  for (int draw : {0, kJumpFrom - 1, kJumpFrom, 99}) {
    SCOPED_TRACE(draw);
    AiRig rig;
    rig.Box("Step", {0, 0.3f, 0.7f}, {2, 0.6f, 0.4f}, race::kStepLayer);
    eng::Random::Seed(SeedStartingWith({draw}));
    rig.Step();
    EXPECT_EQ(rig.Rise() > 0, draw >= kJumpFrom);
    EXPECT_EQ(rig.runner->transform().position().z, 0) << "a blocked runner does not advance";
  }
  // The wait: as many blocked steps as the seed's draws stay below the threshold.
  int longest = 0;
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<int> d = Draws(seed, 100);
    int wait = 0;
    while (d[static_cast<std::size_t>(wait)] < kJumpFrom) ++wait;
    longest = std::max(longest, wait);
    AiRig rig;
    rig.Box("Barrel", {0, 0.3f, 0.7f}, {2, 0.6f, 0.4f}, race::kDangerLayer);
    eng::Random::Seed(seed);
    int steps = 0;
    while (rig.Rise() == 0 && steps < 100) {
      rig.Step();
      ++steps;
    }
    EXPECT_EQ(steps, wait + 1);
    EXPECT_FLOAT_EQ(rig.Rise(), static_cast<float>(race::Player::orgJumpForce));
  }
  EXPECT_GE(longest, 3) << "the seeds should include long waits";
}

TEST(ComputerRunner, AtMostOneDecidedJumpInAFifthOfASecond) {
  AiRig rig;
  rig.runner->playerActive = false;  // it stands; the decision is taken directly
  rig.Step();
  eng::Random::Seed(SeedStartingWith({90, 80}));
  rig.runner->JumpCalculationsForAI();
  EXPECT_FLOAT_EQ(rig.Rise(), 6);
  rig.body->SetVelocity({0, 0, 0});
  rig.runner->JumpCalculationsForAI();  // wins the draw but is cooling down
  EXPECT_EQ(rig.Rise(), 0);
  for (int i = 0; i < 9; ++i) rig.Step();
  EXPECT_TRUE(rig.runner->inAir) << "0.18 s after the jump";
  for (int i = 0; i < 3; ++i) rig.Step();
  EXPECT_FALSE(rig.runner->inAir) << "0.24 s after the jump";
  eng::Random::Seed(SeedStartingWith({kJumpFrom}));
  rig.runner->JumpCalculationsForAI();
  EXPECT_FLOAT_EQ(rig.Rise(), 6);
}

TEST(ComputerRunner, TheHoleProbeJumpsTwicePerGapAndRearmsOverPath) {
  AiRig rig;
  rig.runner->playerActive = false;  // no movement step: only the probe acts on the body
  eng::GameObject& plain = rig.Box("Floor", {0, -1, 0}, {3, 0.2f, 3}, 0);
  eng::GameObject& path = rig.Box("Tile", {0, -1, 0}, {3, 0.2f, 3}, race::kStepLayer);
  rig.Step();  // the runner starts: base speed 1
  enum Below { Nothing, Plain, Path };
  struct Row {
    float vy;
    Below below;
    bool isFailed;
    float vyAfter;
    int jumped;
    bool grounded;
    float speed;
  };
  const Row rows[] = {
      {-1.0f, Nothing, false, -1.0f, 0, false, 1.5f},  // not falling fast enough yet
      {-2.5f, Nothing, false, 6.0f, 1, false, 1.5f},   // the first jump
      {-2.5f, Nothing, false, 6.0f, 2, false, 1.5f},   // still falling: the second
      {-2.5f, Nothing, false, -2.5f, 2, false, 1.5f},  // never a third
      {-2.5f, Plain, false, -2.5f, 2, false, 1.5f},    // only the path layer counts
      {-2.5f, Path, true, -2.5f, 0, true, 1.0f},       // path again: re-armed, isFailed cleared
      {-2.5f, Nothing, false, 6.0f, 1, false, 1.5f},   // the next gap
      {-2.5f, Path, false, -2.5f, 0, true, 1.0f},
      {-2.5f, Nothing, true, -2.5f, 0, true, 1.0f},  // failed: a missing path changes nothing
  };
  int i = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(i++);
    plain.SetActive(r.below == Plain);
    path.SetActive(r.below == Path);
    rig.hole->isFailed = r.isFailed;
    rig.body->SetVelocity({0, r.vy, 0});
    rig.Step();
    EXPECT_NEAR(rig.Rise(), r.vyAfter, 1e-4f);
    EXPECT_EQ(rig.hole->jumped, r.jumped);
    EXPECT_EQ(rig.runner->isGrounded, r.grounded);
    EXPECT_FLOAT_EQ(rig.runner->speed, r.speed);
    if (r.below == Path) {
      EXPECT_FALSE(rig.hole->isFailed);
    }
  }
}

}  // namespace
