// A runner's downward probes share one cast per physics step: the ground check (0.5 down, every
// layer the engine probes by default) and the hole probe (2.5 down, the path layer) on one body
// read one search of the world and each sees the hit a ray of its own would.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/physics_test_util.h"
#include "race/DownProbe.h"
#include "race/GameManager.h"
#include "race/GroundCheck.h"
#include "race/Layers.h"
#include "race/PathHoleCheck.h"
#include "race/Player.h"

namespace {

using eng::Physics;
using eng::Vec3;

constexpr int kPath = race::MaskOf(race::kStepLayer);

// Asks for both probes' hits inside each physics step, as the two probes of a body do (and the
// hole probe's yes/no question), and keeps what a ray of each one's own finds beside it.
class AskBoth : public eng::ComponentT<AskBoth> {
 public:
  race::DownProbe probe;
  const eng::RaycastHit* ground = nullptr;
  const eng::RaycastHit* hole = nullptr;
  bool holeReaches = false;
  bool groundAlone = false, holeAlone = false;
  eng::RaycastHit groundHit, holeHit;
  void OnFixedStep() override {
    const Vec3 from = transform().position();
    ground = probe.Hit(0.5f, Physics::kDefaultRaycastLayers, from);
    hole = probe.Hit(2.5f, kPath, from);
    holeReaches = probe.Reaches(2.5f, kPath, from);  // the hole probe's own yes/no question
    groundAlone = Physics::Raycast(from, Vec3(0, -1, 0), 0.5f, groundHit);
    holeAlone = Physics::Raycast(from, Vec3(0, -1, 0), 2.5f, holeHit, kPath);
  }
};

class DownProbeTest : public physics_test::PhysicsFixture {
 protected:
  void SetUp() override { BaseGame::GameManager::ResetState(); }
};

void ExpectSameHit(const eng::RaycastHit* shared, bool alone, const eng::RaycastHit& own) {
  ASSERT_EQ(shared != nullptr, alone);
  if (!alone) return;
  EXPECT_EQ(shared->collider, own.collider);
  EXPECT_EQ(shared->distance, own.distance);
  EXPECT_EQ(shared->point, own.point);
}

TEST_F(DownProbeTest, BothProbesSeeTheHitOfTheirOwnRayFromOneCast) {
  struct Case {
    const char* what;
    float tileTop;       // height of the path under the probe (the probe is at 0)
    float crateTop;      // a box on the default layer in between; NaN: none
    const char* ground;  // the ground check's hit, null: none
    const char* hole;    // the hole probe's hit
  };
  const float none = std::nanf("");
  const Case cases[] = {
      {"standing", -0.3f, none, "Tile", "Tile"},
      {"in the air over the path", -1.5f, none, "", "Tile"},
      {"over a gap", -4.0f, none, "", ""},
      {"on a crate above the path", -1.0f, -0.2f, "Crate", "Tile"},
      {"just above the path", -0.05f, none, "Tile", "Tile"},
  };
  // Each case in a lane of its own, side by side in one world.
  std::vector<AskBoth*> askers;
  float x = 0;
  for (const Case& c : cases) {
    Box("Tile", Vec3(x, c.tileTop - 0.5f, 0), Vec3(3, 1, 3), race::kStepLayer);
    if (!std::isnan(c.crateTop)) Box("Crate", Vec3(x, c.crateTop - 0.25f, 0), Vec3(1, 0.5f, 1), 0);
    auto& asker = eng::GameObject::Create("Asker");
    asker.transform().SetPosition(Vec3(x, 0, 0));
    askers.push_back(&asker.AddComponent<AskBoth>());
    x += 10;
  }
  Box("FailTrigger", Vec3(0, -6, 0), Vec3(200, 1, 20), race::kIgnoreRaycastLayer, true);
  Frames(1);  // each probe makes itself known with its first ask
  const std::uint64_t known = askers[0]->probe.casts();
  Frames(1);
  for (std::size_t i = 0; i < askers.size(); ++i) {
    const Case& c = cases[i];
    const AskBoth& asker = *askers[i];
    SCOPED_TRACE(c.what);
    EXPECT_EQ(asker.probe.casts(), known + 1);  // three questions, one cast
    EXPECT_EQ(asker.holeReaches, asker.holeAlone);
    ExpectSameHit(asker.ground, asker.groundAlone, asker.groundHit);
    ExpectSameHit(asker.hole, asker.holeAlone, asker.holeHit);
    EXPECT_EQ(asker.ground ? asker.ground->gameObject->Name() : "", c.ground);
    EXPECT_EQ(asker.hole ? asker.hole->gameObject->Name() : "", c.hole);
  }
  Frames(3);
  EXPECT_EQ(askers[0]->probe.casts(), known + 4);  // one a step
}

// The game's own probes on one runner's body: one cast a step between them; the body moving or
// a probe asked outside a step (the race's first frame) casts afresh.
TEST_F(DownProbeTest, TheGroundCheckAndTheHoleProbeOfOneBodyCastOnceAStep) {
  Box("Tile", Vec3(0, -0.5f, 0), Vec3(3, 1, 30), race::kStepLayer);
  auto& root = eng::GameObject::Create("Runner");
  auto& player = root.AddComponent<race::Player>();
  auto& body = eng::GameObject::Create("Body", &root);
  body.SetLayer(race::kRunnerLayer);
  body.transform().SetLocalPosition(Vec3(0, 0.3f, 0));
  body.AddComponent<eng::CapsuleCollider>().SetRadius(0.25f);
  auto& rb = body.AddComponent<eng::Rigidbody>();
  rb.SetFreezeRotation(true);
  rb.SetIsKinematic(true);
  player._rBody = &rb;
  auto& ground = body.AddComponent<race::GroundCheck>();
  ground._player = &player;
  auto& hole = body.AddComponent<race::PathHoleCheck>();
  hole._player = &player;
  player.speed = 2;  // its base speed once it starts
  player.jumps = 1;
  hole.jumped = 1;
  Frames(1);  // each probe makes itself known with its first ask
  const std::uint64_t known = player.downProbe.casts();
  Frames(4);
  EXPECT_EQ(player.downProbe.casts(), known + 4);
  EXPECT_TRUE(player.isGrounded);
  EXPECT_EQ(player.jumps, 0);  // the ground check found the ground
  EXPECT_EQ(hole.jumped, 0);   // and the hole probe the path
  EXPECT_EQ(player.speed, 2.0f);
  // Over the end of the path: neither finds anything, and each reacts as before.
  root.transform().SetPosition(Vec3(0, 0, 40));
  Frames(1);
  EXPECT_EQ(player.downProbe.casts(), known + 5);
  EXPECT_FALSE(player.isGrounded);
  EXPECT_EQ(player.speed, 2.5f);
  // Outside a step nothing is taken from the last step's cast.
  ground.Probe();
  ground.Probe();
  EXPECT_EQ(player.downProbe.casts(), known + 7);
}

}  // namespace
