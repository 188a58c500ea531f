// A fall into the fail trigger in the race scene: a second later the user's runner stands on the
// waypoint after the one it was heading for, still, until a tap sets it going; near the end of
// the route it is put on the last waypoint it can reach and finishes from there.

#include <string>

#include "RaceSceneTest.h"
#include "engine/physics/Rigidbody.h"
#include "race/RouteHandler.h"

namespace {

using BaseGame::GameManager;
using Reset = racetest::RaceSceneTest;

// `count` tiles of 6 with a gap of 3 before tile `gapAt`: the user, who does not tap, falls
// there while heading for path object `gapAt`.
std::string GapCourse(int count, int gapAt) {
  std::string route;
  for (int i = 0; i < count; ++i) {
    route += i ? ", " : "";
    route += i == gapAt ? R"({"length": 6, "gap": 3})" : R"({"length": 6})";
  }
  return R"("aiCount": 0, "route": [)" + route + "]";
}

TEST_F(Reset, AFallPutsTheRunnerOnTheNextWaypointAndNearTheEndOnTheLastOneItCanReach) {
  struct Case {
    const char* what;
    int count, gapAt;
    int placeIndex, currentPoint;
    bool finishesOnTap;
  };
  const Case cases[] = {
      {"mid-route", 5, 1, 2, 3, false},
      {"heading for the third-last", 4, 1, 2, 3, true},  // finishes at the second-last waypoint
      {"heading for the second-last", 3, 1, 2, 2, true},
      {"heading for the last", 3, 2, 2, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    racetest::LevelFolder folder(GapCourse(c.count, c.gapAt));
    StartRace(3);
    ASSERT_TRUE(RunUntil([] { return GameManager::gameActive; }, 6));
    ASSERT_TRUE(RunUntil([] { return !User().playerActive; }, 15)) << "the runner never fell";
    EXPECT_EQ(User().currentPoint, c.gapAt);
    EXPECT_LT(User()._rBody->transform().position().y, 0) << "it is in the gap";
    const glm::vec3 safe = User()._rHandler->Waypoint(c.placeIndex)->position();
    auto placed = [&] { return glm::distance(User().transform().position(), safe) < 1e-4f; };
    EXPECT_NEAR(SecondsUntil(placed, 2), 1.0f, 0.05f);
    EXPECT_EQ(User().currentPoint, c.currentPoint);
    EXPECT_EQ(User()._rBody->transform().localPosition(), glm::vec3(0, 1.5f, 0));
    EXPECT_EQ(User()._rBody->velocity(), glm::vec3(0));
    EXPECT_TRUE(User().isGrounded);
    EXPECT_TRUE(User().GetAnimBool("idle"));

    RunUntil([] { return false; }, 1.5f);
    EXPECT_TRUE(placed()) << "it stands until a tap";
    EXPECT_FALSE(User().playerActive);
    EXPECT_TRUE(GameManager::gameActive);
    Tap();
    Frame();
    EXPECT_TRUE(User().playerActive) << "a tap sets it going again";
    const bool arrived = RunUntil([] { return GameManager::Instance->rank == 1; }, 0.5f);
    EXPECT_EQ(arrived, c.finishesOnTap);
    if (c.finishesOnTap) {
      EXPECT_EQ(User().rank, 0);
      EXPECT_EQ(GameManager::totalCompletes, 1) << "the level completes";
    } else {
      EXPECT_EQ(User().currentPoint, c.currentPoint + 1) << "it counts its target as reached";
    }
    GameManager::totalCompletes = 0;
  }
}

}  // namespace
