// Raycasts: layer masks, the trigger setting, rays starting inside a collider, per-collider
// layers of a compound body, and every hit in order.
#include <functional>

#include "engine/physics/World.h"
#include "physics_test_util.h"

namespace physics_test {
namespace {

class Queries : public PhysicsFixture {
 protected:
  void BuildProbeScene();
};
using eng::Physics;
using eng::QueryTriggerInteraction;

TEST_F(Queries, RaycastRespectsMaskAndTriggerSetting) {
  Box("Step", Vec3(0, 0, 5), Vec3(1, 1, 1), 8);
  Box("Obstacle", Vec3(0, 0, 3), Vec3(1, 1, 1), 10);
  Box("Coin", Vec3(0, 0, 2), Vec3(1, 1, 1), 8, true);
  const Vec3 origin(0, 0, 0), fwd(0, 0, 1);
  struct Case {
    int mask;
    QueryTriggerInteraction triggers;
    bool globalHitsTriggers;
    const char* expect;  // null: no hit
    float distance;
  };
  const Case cases[] = {
      {Physics::LayerMask(8), QueryTriggerInteraction::UseGlobal, true, "Coin", 1.5f},
      {Physics::LayerMask(8), QueryTriggerInteraction::Ignore, true, "Step", 4.5f},
      {Physics::LayerMask(8), QueryTriggerInteraction::UseGlobal, false, "Step", 4.5f},
      {Physics::LayerMask(8), QueryTriggerInteraction::Collide, false, "Coin", 1.5f},
      {Physics::LayerMask(10), QueryTriggerInteraction::UseGlobal, true, "Obstacle", 2.5f},
      {256 | 1024 | 2048 | 4096, QueryTriggerInteraction::Ignore, true, "Obstacle", 2.5f},
      {Physics::LayerMask(11), QueryTriggerInteraction::Collide, true, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "mask " << c.mask << " expect " << (c.expect ? c.expect : "-"));
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    eng::RaycastHit hit;
    bool any = Physics::Raycast(origin, fwd, 10.0f, hit, c.mask, c.triggers);
    ASSERT_EQ(any, c.expect != nullptr);
    if (!any) continue;
    EXPECT_EQ(hit.gameObject->Name(), c.expect);
    EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<eng::BoxCollider>());
    EXPECT_EQ(hit.transform, &hit.gameObject->transform());
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  }
  Physics::SetQueriesHitTriggers(true);
  // Too short a ray reaches nothing; a longer one hits everything, nearest first.
  EXPECT_FALSE(Physics::Raycast(origin, fwd, 1.4f));
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 5), fwd, 10.0f, Physics::LayerMask(8)));  // from inside
  auto all = Physics::RaycastAll(origin, fwd, 10.0f);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject->Name(), "Coin");
  EXPECT_EQ(all[1].gameObject->Name(), "Obstacle");
  EXPECT_EQ(all[2].gameObject->Name(), "Step");
  auto inside = Physics::OverlapSphere(Vec3(0, 0, 2), 0.1f);
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0]->gameObject().Name(), "Coin");
}

TEST_F(Queries, RayStartingInsideAColliderPassesOutOfIt) {
  Box("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), 8);
  eng::Rigidbody& body = CapsuleBody("Body", Vec3(0, 1, 0), 9);
  // The ground probe of a runner starts inside its own capsule.
  eng::RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(body.transform().position(), Vec3(0, -1, 0), 1.5f, hit));
  EXPECT_EQ(hit.gameObject->Name(), "Ground");
  EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
  // From outside the body is hit, and reports its rigid body.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f, hit));
  EXPECT_EQ(hit.rigidbody, &body);
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
}

// Fixed colliders are re-placed only when something up their chain moved; a move anywhere above,
// even one read back before the step, must still reach the world at the next step.
TEST_F(Queries, AFixedColliderFollowsAMoveAnywhereUpItsChain) {
  struct Chain {
    eng::GameObject* route;
    eng::GameObject* piece;
    eng::GameObject* plank;
    eng::GameObject* spare;
  };
  struct Case {
    const char* name;
    std::function<void(Chain&)> move;  // each moves the plank 3 along z
  };
  const Case cases[] = {
      {"the plank", [](Chain& c) { c.plank->transform().SetLocalPosition(Vec3(0, 1, 3)); }},
      {"its piece", [](Chain& c) { c.piece->transform().SetLocalPosition(Vec3(0, 0, 3)); }},
      {"the route", [](Chain& c) { c.route->transform().Translate(Vec3(0, 0, 3)); }},
      {"the route, read back before the step",
       [](Chain& c) {
         c.route->transform().Translate(Vec3(0, 0, 3));
         (void)c.plank->transform().position();
       }},
      {"the route twice, read between",
       [](Chain& c) {
         c.route->transform().Translate(Vec3(0, 0, 1));
         (void)c.plank->transform().position();
         c.route->transform().Translate(Vec3(0, 0, 2));
       }},
      {"the piece under another route", [](Chain& c) { c.piece->SetParent(c.spare, false); }},
  };
  const int path = Physics::LayerMask(8);
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 10;
    Chain chain;
    chain.route = &eng::GameObject::Create("Route");
    chain.route->transform().SetPosition(Vec3(x, 0, 0));
    chain.spare = &eng::GameObject::Create("Spare");
    chain.spare->transform().SetPosition(Vec3(x, 0, 3));
    chain.piece = &eng::GameObject::Create("Piece", chain.route);
    chain.plank =
        &Box(std::string("Plank ") + c.name, Vec3(0), Vec3(1, 1, 1), 8, false, chain.piece);
    chain.plank->transform().SetLocalPosition(Vec3(0, 1, 0));
    Steps(3);
    eng::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(x, 5, 0), Vec3(0, -1, 0), 10.0f, hit, path));
    EXPECT_EQ(hit.gameObject, chain.plank);
    c.move(chain);
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(Vec3(x, 5, 3), Vec3(0, -1, 0), 10.0f, hit, path));
    EXPECT_EQ(hit.gameObject, chain.plank);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Vec3(x, 5, 0), Vec3(0, -1, 0), 10.0f, path));
  }
}

// Bullet's own nearest-hit search, remembering which part of a compound it hit.
struct Nearest : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  int part = -1;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, inWorld);
  }
};

// A ray is not tested against a body it starts well inside; wherever it starts (deep inside, a
// hair inside, on the skin, just outside, inside one part of a two-part body), it must find what
// Bullet's own search, which tests every object it meets, finds.
TEST_F(Queries, ARayStartingInOrNearABodyFindsWhatBulletsOwnSearchFinds) {
  Box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), 8);
  CapsuleBody("Capsule", Vec3(0, 1, 0), 9);  // radius 0.5: its axis runs from y 0.5 to 1.5
  auto& ball = eng::GameObject::Create("Ball");
  ball.transform().SetPosition(Vec3(4, 1, 0));
  ball.AddComponent<eng::SphereCollider>().SetRadius(0.5f);
  ball.AddComponent<eng::Rigidbody>().SetIsKinematic(true);
  auto& crate = Box("Crate", Vec3(-4, 1, 0), Vec3(1, 1, 1), 9);
  crate.AddComponent<eng::Rigidbody>().SetIsKinematic(true);
  eng::Rigidbody& pair = CapsuleBody("Pair", Vec3(0, 1, 6), 9);
  Box("PairBox", Vec3(1.5f, 1, 6), Vec3(1, 1, 1), 9, false, &pair.gameObject());
  Steps(1);
  struct Case {
    const char* name;
    Vec3 origin, dir;
  };
  const Case cases[] = {
      {"capsule centre, down", {0, 1, 0}, {0, -1, 0}},
      {"capsule bottom cap, down", {0, 0.1f, 0}, {0, -1, 0}},
      {"capsule a hair inside, out", {0.4996f, 1, 0}, {1, 0, 0}},
      {"capsule a hair inside, down", {0.4996f, 1, 0}, {0, -1, 0}},
      {"capsule skin, in", {0.5f, 1, 0}, {-1, 0, 0}},
      {"capsule just outside, in", {0.51f, 1, 0}, {-1, 0, 0}},
      {"beside the cap, down", {0.45f, 0.1f, 0}, {0, -1, 0}},
      {"ball centre, sideways", {4, 1, 0}, {0, 0, 1}},
      {"ball a hair inside, down", {4, 1.4996f, 0}, {0, -1, 0}},
      {"ball just outside, down", {4, 1.51f, 0}, {0, -1, 0}},
      {"crate inside, down", {-4, 1.2f, 0.3f}, {0, -1, 0}},
      {"crate a hair inside, down", {-4.4996f, 1, 0}, {0, -1, 0}},
      {"crate just outside, in", {-4.51f, 1, 0}, {1, 0, 0}},
      {"inside one part of a pair, towards the other", {0, 1, 6}, {1, 0, 0}},
      {"inside one part of a pair, down", {0, 1, 6}, {0, -1, 0}},
  };
  auto* world = eng::physics_detail::CurrentWorld();
  ASSERT_NE(world, nullptr);
  constexpr float kReach = 3.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const btVector3 from(c.origin.x, c.origin.y, c.origin.z);
    const Vec3 end = c.origin + c.dir * kReach;
    const btVector3 to(end.x, end.y, end.z);
    Nearest bullet(from, to);
    world->dynamics().rayTest(from, to, bullet);
    eng::RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, c.dir, kReach, hit, Physics::kAllLayers);
    ASSERT_EQ(found, bullet.hasHit());
    if (!found) continue;
    const auto* expected = world->Resolve(bullet.m_collisionObject, bullet.part);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(hit.collider, expected->collider) << hit.gameObject->Name();
    EXPECT_EQ(hit.distance, bullet.m_closestHitFraction * kReach);
  }
}

TEST_F(Queries, EachColliderOfABodyKeepsItsOwnLayer) {
  auto& root = eng::GameObject::Create("Cart");
  root.transform().SetPosition(Vec3(0, 0, 5));
  root.AddComponent<eng::BoxCollider>();
  auto& rb = root.AddComponent<eng::Rigidbody>();
  rb.SetIsKinematic(true);
  Box("Bumper", Vec3(0, 0, 3.5f), Vec3(1, 1, 1), 10, false, &root);
  eng::RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 10.0f, hit, Physics::LayerMask(0)));
  EXPECT_EQ(hit.gameObject->Name(), "Cart");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 10.0f, hit, Physics::LayerMask(10)));
  EXPECT_EQ(hit.gameObject->Name(), "Bumper");
  EXPECT_EQ(hit.rigidbody, &rb);
  EXPECT_EQ(hit.collider->attachedRigidbody(), &rb);
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
}

// Stacked path boxes (a top slab over the tile's mass), triggers, a tilted crate, a step and a
// runner's body: what the runners' probes meet.
void Queries::BuildProbeScene() {
  Box("Tile", Vec3(0, -0.12f, 0), Vec3(3, 0.24f, 4), 8);
  Box("TileMass", Vec3(0, -1, 0), Vec3(3, 2, 4), 8);
  Box("Coin", Vec3(0.4f, 0.6f, 0.5f), Vec3(0.4f, 0.4f, 0.4f), 8, true);
  Box("FailTrigger", Vec3(0, -2, 0), Vec3(20, 1, 20), 2, true);
  Box("Crate", Vec3(1.2f, 0.3f, 1.5f), Vec3(0.6f, 0.6f, 0.6f), 10)
      .transform()
      .SetEulerAngles(Vec3(0, 35, 20));
  Box("Step", Vec3(0, 0.4f, 2.2f), Vec3(3, 0.8f, 0.4f), 8);
  CapsuleBody("Body", Vec3(0, 1, 0), 9);
}

struct Probe {
  Vec3 origin, dir;
};
const Probe kProbes[] = {
    {{0, 1, 0}, {0, -1, 0}},   {{0.4f, 1.2f, 0.5f}, {0, -1, 0}},   {{1.2f, 1.5f, 1.5f}, {0, -1, 0}},
    {{0, 0.5f, 0}, {0, 0, 1}}, {{-1, 1.5f, -1}, {1, -0.8f, 1.1f}}, {{0, 0.2f, 1.8f}, {0, -1, 0}},
    {{5, 5, 5}, {0, -1, 0}}};
const eng::RayQuery kAsked[] = {
    {0.5f, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal},
    {2.5f, Physics::LayerMask(8), QueryTriggerInteraction::UseGlobal},
    {2.5f, Physics::LayerMask(8), QueryTriggerInteraction::Ignore},
    {6.0f, Physics::kAllLayers, QueryTriggerInteraction::Collide},
    {0.6f, 256 | 1024 | 2048 | 4096, QueryTriggerInteraction::UseGlobal},
    {0.0f, Physics::kAllLayers, QueryTriggerInteraction::UseGlobal},  // reaches nothing
};
constexpr int kAskedCount = static_cast<int>(std::size(kAsked));

// A shared cast finds, ray by ray, exactly what separate casts find (same collider, same float
// distance and point), from inside a body, through stacked and tilted boxes and triggers.
TEST_F(Queries, ASharedCastFindsWhatEachRayFindsAlone) {
  BuildProbeScene();
  Steps(1);
  const auto& asked = kAsked;
  constexpr int kCount = kAskedCount;
  for (const Probe& p : kProbes) {
    eng::RayQuery shared[kCount];
    std::copy(std::begin(asked), std::end(asked), shared);
    Physics::RaycastShared(p.origin, p.dir, shared, kCount);  // more than one pass's worth
    int found = 0;
    for (int i = 0; i < kCount; ++i) {
      SCOPED_TRACE(testing::Message() << "origin " << p.origin.x << "," << p.origin.y << ","
                                      << p.origin.z << " query " << i);
      eng::RaycastHit alone;
      const bool hit = Physics::Raycast(p.origin, p.dir, asked[i].maxDistance, alone,
                                        asked[i].layerMask, asked[i].triggers);
      ASSERT_EQ(shared[i].found, hit);
      if (!hit) continue;
      ++found;
      EXPECT_EQ(shared[i].hit.collider, alone.collider);
      EXPECT_EQ(shared[i].hit.distance, alone.distance);
      EXPECT_EQ(shared[i].hit.point, alone.point);
      EXPECT_EQ(shared[i].hit.normal, alone.normal);
      EXPECT_EQ(shared[i].hit.rigidbody, alone.rigidbody);
    }
    if (p.origin.x < 5) {
      EXPECT_GT(found, 0);  // every probe but the one far off meets something
    }
  }
}

// Rays for level geometry skip the runners' part of the broadphase once the level has settled;
// whatever moved or arrived since must still be found, and ties between touching tiles must go
// the way a search over everything goes.
TEST_F(Queries, RaysForFixedLayersFindWhatJustChanged) {
  Box("Floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), 8);
  Box("Tile", Vec3(6, -0.12f, 0), Vec3(3, 0.24f, 4), 8);
  Box("TileMass", Vec3(6, -1, 0), Vec3(3, 2, 4), 8);
  auto& plank = Box("Plank", Vec3(15, 1, 15), Vec3(1, 1, 1), 8);
  auto& sign = Box("Sign", Vec3(-3, 1, 0), Vec3(1, 1, 1), 12);
  auto& wall = Box("Wall", Vec3(3, 1, -3), Vec3(1, 1, 1), 8);
  CapsuleBody("Runner", Vec3(0, 1.5f, -6), 9);
  const int path = Physics::LayerMask(8);
  struct Case {
    const char* name;
    Vec3 at;  // where the ray comes down after the change
    std::function<void()> change;
  };
  const Case cases[] = {
      {"Crate", Vec3(3, 5, 3), [] { Box("Crate", Vec3(3, 1, 3), Vec3(1, 1, 1), 8); }},
      {"Plank", Vec3(-3, 5, 3),
       [&] {
         plank.transform().SetPosition(Vec3(-3, 1, 3));
         Physics::SyncTransforms();
       }},
      {"Sign", Vec3(-3, 5, 0),
       [&] {
         sign.SetLayer(8);
         Physics::SyncTransforms();
       }},
      {"Floor", Vec3(3, 5, -3), [&] { wall.SetActive(false); }},
      {"Wall", Vec3(3, 5, -3), [&] { wall.SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Steps(3);  // everything at rest has left the broadphase's tree of moving objects
    EXPECT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f, path));
    c.change();
    // Found at once, while the broadphase still counts it as moving, and after it has settled.
    for (int after = 0; after < 4; ++after, Steps(1)) {
      SCOPED_TRACE(testing::Message() << "steps after the change: " << after);
      eng::RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(c.at, Vec3(0, -1, 0), 10.0f, hit, path));
      EXPECT_EQ(hit.gameObject->Name(), c.name);
      auto all = Physics::RaycastAll(c.at, Vec3(0, -1, 0), 10.0f, path);
      ASSERT_FALSE(all.empty());
      EXPECT_EQ(all[0].gameObject->Name(), c.name);
      eng::RayQuery shared[1];
      shared[0].maxDistance = 10.0f;
      shared[0].layerMask = path;
      Physics::RaycastShared(c.at, Vec3(0, -1, 0), shared, 1);
      ASSERT_TRUE(shared[0].found);
      EXPECT_EQ(shared[0].hit.collider, hit.collider);
    }
  }
  // Tile and TileMass share their top face: the first met wins, as in a search that also has to
  // look at the runner's layer.
  Steps(3);
  eng::RaycastHit fixedOnly, everything;
  ASSERT_TRUE(Physics::Raycast(Vec3(6, 1, 0), Vec3(0, -1, 0), 2.5f, fixedOnly, path));
  ASSERT_TRUE(Physics::Raycast(Vec3(6, 1, 0), Vec3(0, -1, 0), 2.5f, everything,
                               path | Physics::LayerMask(9)));
  EXPECT_EQ(fixedOnly.collider, everything.collider);
  EXPECT_EQ(fixedOnly.distance, everything.distance);
}

// Asking only whether anything is there (the yes/no Raycast, a shared query marked anyHit) gets
// the nearest-hit search's answer every time; the hit an anyHit query reports is a real one on
// its layers within its reach, not necessarily the nearest.
TEST_F(Queries, AskingWhetherAnythingIsHitAnswersAsTheNearestHitSearch) {
  BuildProbeScene();
  Steps(1);
  for (const Probe& p : kProbes) {
    eng::RayQuery mixed[kAskedCount * 2];  // each query twice, nearest and anyHit, in one cast
    for (int i = 0; i < kAskedCount; ++i) {
      mixed[2 * i] = mixed[2 * i + 1] = kAsked[i];
      mixed[2 * i + 1].anyHit = true;
    }
    Physics::RaycastShared(p.origin, p.dir, mixed, kAskedCount * 2);
    for (int i = 0; i < kAskedCount; ++i) {
      const eng::RayQuery& q = kAsked[i];
      SCOPED_TRACE(testing::Message() << "origin " << p.origin.x << "," << p.origin.y << ","
                                      << p.origin.z << " query " << i);
      eng::RaycastHit nearest;
      const bool hit =
          Physics::Raycast(p.origin, p.dir, q.maxDistance, nearest, q.layerMask, q.triggers);
      EXPECT_EQ(Physics::Raycast(p.origin, p.dir, q.maxDistance, q.layerMask, q.triggers), hit);
      EXPECT_EQ(mixed[2 * i].found, hit);
      ASSERT_EQ(mixed[2 * i + 1].found, hit);
      if (!hit) continue;
      EXPECT_EQ(mixed[2 * i].hit.collider, nearest.collider);  // its nearest twin is unchanged
      const eng::RaycastHit& any = mixed[2 * i + 1].hit;
      const auto all = Physics::RaycastAll(p.origin, p.dir, q.maxDistance, q.layerMask, q.triggers);
      const bool listed = std::any_of(all.begin(), all.end(), [&](const eng::RaycastHit& h) {
        return h.collider == any.collider && h.distance == any.distance;
      });
      EXPECT_TRUE(listed) << any.gameObject->Name() << " at " << any.distance;
    }
  }
}

// A yes/no query asked again tries first the fixed collider it hit last time; whatever became of
// that collider since, the answer is a search's.
TEST_F(Queries, AYesNoQueryAskedAgainAnswersAsASearchWhateverBecameOfItsLastHit) {
  const int path = Physics::LayerMask(8);
  Box("Below", Vec3(0, -6, 0), Vec3(200, 1, 4), 8);  // out of the probe's reach
  struct Case {
    const char* name;
    float dx;  // where the ray comes down after the change, from the tile's centre
    bool expected;
    std::function<void(eng::GameObject& tile)> change;
  };
  const Case cases[] = {
      {"still over it", 1.2f, true, [](eng::GameObject&) {}},
      {"past its edge", 2.0f, false, [](eng::GameObject&) {}},
      {"it moved away", 0, false,
       [](eng::GameObject& t) {
         t.transform().SetPosition(t.transform().position() + Vec3(0, 0, 10));
         Physics::SyncTransforms();
       }},
      {"it moved under the next ray", 4, true,
       [](eng::GameObject& t) {
         t.transform().SetPosition(t.transform().position() + Vec3(4, 0, 0));
         Physics::SyncTransforms();
       }},
      {"switched off", 0, false, [](eng::GameObject& t) { t.SetActive(false); }},
      {"destroyed", 0, false, [](eng::GameObject& t) { eng::Destroy(&t); }},
      {"another layer", 0, false,
       [](eng::GameObject& t) {
         t.SetLayer(12);
         Physics::SyncTransforms();
       }},
      {"a trigger the query ignores", 0, false,
       [](eng::GameObject& t) { t.GetComponent<eng::BoxCollider>()->SetIsTrigger(true); }},
  };
  eng::RayQuery probe;
  probe.maxDistance = 2.5f;
  probe.layerMask = path;
  probe.triggers = QueryTriggerInteraction::Ignore;
  probe.anyHit = true;
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 20;
    auto& tile = Box(std::string("Tile ") + c.name, Vec3(x, -0.12f, 0), Vec3(3, 0.24f, 4), 8);
    Steps(3);
    Physics::RaycastShared(Vec3(x, 1, 0), Vec3(0, -1, 0), &probe, 1);
    ASSERT_TRUE(probe.found);
    ASSERT_EQ(probe.lookFirst.Get(), tile.GetComponent<eng::BoxCollider>());
    c.change(tile);
    Steps(1);
    const Vec3 at(x + c.dx, 1, 0);
    Physics::RaycastShared(at, Vec3(0, -1, 0), &probe, 1);
    EXPECT_EQ(probe.found, c.expected);
    EXPECT_EQ(probe.found,
              Physics::Raycast(at, Vec3(0, -1, 0), 2.5f, path, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(probe.lookFirst.Get() != nullptr, probe.found);
  }
}

}  // namespace
}  // namespace physics_test
