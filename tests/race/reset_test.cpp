// A fall into the fail trigger in the race scene: a second later the user's runner stands where
// it fell from, on the last waypoint it had reached, still, until a tap sets it going; a fall
// never carries a runner forward, so it always costs time, the computer runners' falls too.

#include <string>

#include "RaceSceneTest.h"
#include "engine/physics/Rigidbody.h"
#include "race/GoodPlayer.h"
#include "race/RouteHandler.h"

namespace {

using BaseGame::GameManager;
using Reset = racetest::RaceSceneTest;

// `count` tiles of 6 with a gap of 3 before tile `gapAt`: the user, who does not tap, falls
// there while heading for path object `gapAt`.
std::string GapCourse(int count, int gapAt, int aiCount = 0) {
  std::string route;
  for (int i = 0; i < count; ++i) {
    route += i ? ", " : "";
    route += i == gapAt ? R"({"length": 6, "gap": 3})" : R"({"length": 6})";
  }
  return R"("aiCount": )" + std::to_string(aiCount) + R"(, "route": [)" + route + "]";
}

TEST_F(Reset, AFallPutsTheRunnerBackOnTheLastWaypointItReached) {
  struct Case {
    const char* what;
    int count, gapAt;
    int placeIndex;  // whose waypoint it stands on; -1: where it started
  };
  const Case cases[] = {
      {"mid-route", 5, 3, 2},
      {"the first gap", 4, 1, 0},
      {"heading for the last", 3, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    racetest::LevelFolder folder(GapCourse(c.count, c.gapAt));
    StartRace(3);
    ASSERT_TRUE(RunUntil([] { return GameManager::gameActive; }, 6));
    const glm::vec3 start = User().transform().position();
    ASSERT_TRUE(RunUntil([] { return !User().playerActive; }, 15)) << "the runner never fell";
    EXPECT_EQ(User().currentPoint, c.gapAt);
    EXPECT_LT(User()._rBody->transform().position().y, 0) << "it is in the gap";
    const glm::vec3 safe =
        c.placeIndex < 0 ? start : User()._rHandler->Waypoint(c.placeIndex)->position();
    auto placed = [&] { return glm::distance(User().transform().position(), safe) < 1e-4f; };
    EXPECT_NEAR(SecondsUntil(placed, 2), 1.0f, 0.05f);
    EXPECT_EQ(User().currentPoint, c.placeIndex + 1) << "it heads for the same waypoint again";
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
    // the gap is too wide for one jump: it falls there again, and is put back there again
    ASSERT_TRUE(RunUntil([] { return !User().playerActive; }, 6));
    EXPECT_EQ(User().currentPoint, c.gapAt);
    EXPECT_NEAR(SecondsUntil(placed, 2), 1.0f, 0.05f);
  }
}

// The first gap of a ladder level: the waypoint after the gap is the ladder's foot, where a
// runner put back would climb from a stand and never take a tap again.
TEST_F(Reset, AFallBeforeALadderLeavesTheRunnerOffTheLadderAndItClimbsAfterATap) {
  racetest::LevelFolder folder(
      R"("aiCount": 0, "route": [{"length": 6}, {"length": 4, "gap": 1.0},
         {"kind": "ladder", "length": 6, "rise": 3.0}, {"length": 6}])");
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive; }, 6));
  ASSERT_TRUE(RunUntil([] { return !User().playerActive; }, 15)) << "the runner never fell";
  ASSERT_EQ(User().currentPoint, 1);
  RunUntil([] { return false; }, 1.5f);
  EXPECT_EQ(User().currentPoint, 1) << "before the gap, not at the ladder's foot";
  EXPECT_FALSE(User().isClimbing);
  EXPECT_FALSE(User()._rBody->isKinematic());
  Tap();  // which also jumps the gap
  ASSERT_TRUE(RunUntil([] { return User().isClimbing; }, 6)) << "it reaches the ladder";
  EXPECT_TRUE(RunUntil([] { return User().currentPoint == 5 && !User().isClimbing; }, 10))
      << "and climbs onto the tower";
}

// Same level, same seed: a careless player who never jumps the gaps arrives later than a good
// one, and a computer runner that falls is put back and arrives later than one that does not.
TEST_F(Reset, AFallAlwaysCostsTime) {
  racetest::LevelFolder folder(
      R"("aiCount": 0, "route": [{"length": 6}, {"length": 3}, {"length": 3, "gap": 1.2},
         {"length": 3}, {"length": 3, "gap": 1.2}, {"length": 3}, {"length": 6}])");
  float arrival[2] = {0, 0};
  for (int careless = 0; careless < 2; ++careless) {
    SCOPED_TRACE(careless ? "careless" : "good");
    eng::Random::Seed(3);
    StartRace(3);
    race::GoodPlayer::Style style;
    style.jumpsGaps = careless == 0;
    race::GoodPlayer player(style);
    double now = 0;
    int falls = 0;
    bool wasActive = true;
    const bool arrived = RunUntil(
        [&] {
          now += 1.0 / 60;
          if (wasActive && !User().playerActive && GameManager::gameActive) ++falls;
          wasActive = User().playerActive;
          player.Step(User(), now);
          return GameManager::Instance->rank > 0;
        },
        60);
    ASSERT_TRUE(arrived);
    arrival[careless] = static_cast<float>(now);
    EXPECT_EQ(falls, careless ? 2 : 0);
  }
  EXPECT_GT(arrival[1], arrival[0] + 2) << "two falls cost more than two seconds";
}

TEST_F(Reset, AComputerRunnerThatFallsIsPutBackAndNeverRacesOnWithoutItsBody) {
  racetest::LevelFolder folder(R"("aiCount": 1, "aiSpeeds": [2.4], "route": [{"length": 6},
      {"length": 6}, {"length": 6, "gap": 7}, {"length": 6}])");  // too wide for its two hole jumps
  StartRace(3);
  User().gameObject().SetActive(false);  // the computer runner races alone
  race::Player& ai = *GameManager::Instance->allPlayers[1];
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive; }, 6));
  ASSERT_TRUE(RunUntil([&] { return ai._rBody->transform().position().y < -1; }, 15))
      << "it never fell";
  EXPECT_FALSE(ai.playerActive) << "it stands while it falls";
  const glm::vec3 root = ai.transform().position();
  RunUntil([] { return false; }, 0.9f);
  EXPECT_EQ(ai.transform().position(), root) << "its root waits for the body";
  ASSERT_TRUE(RunUntil([&] { return ai.playerActive; }, 2)) << "it sets off by itself";
  EXPECT_EQ(ai.currentPoint, 2);
  EXPECT_NEAR(ai.transform().position().z, ai._rHandler->Waypoint(1)->position().z, 0.5f)
      << "from where it fell";
  // It cannot clear this gap: it keeps falling there and never gets on without its body.
  int falls = 0;
  bool wasActive = true;
  RunUntil(
      [&] {
        falls += wasActive && !ai.playerActive;
        wasActive = ai.playerActive;
        return false;
      },
      12);
  EXPECT_GE(falls, 3);
  EXPECT_EQ(ai.currentPoint, 2) << "never past the gap";
}

}  // namespace
