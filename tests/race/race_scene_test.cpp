// The race scene's rules where they decide play: taps are ignored during the countdown and while
// paused (no jump, no place computation), and the reveal snaps the piece ahead of the leader.

#include <filesystem>
#include <fstream>

#include "RaceSceneTest.h"
#include "e2e/RaceFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "race/Level.h"
#include "race/RaceDebugState.h"
#include "race/RouteHandler.h"

namespace {

using RaceScene = RaceFixture;

void Tap() { eng::Input::QueueTap({540, 1000}); }
float RiseSpeed() { return BaseGame::GameManager::Instance->_player->_rBody->velocity().y; }

TEST_F(RaceScene, TapsDuringCountdownAndPauseDoNothing) {
  StartRace(3);
  RunUntil([] { return false; }, 1.5f);
  Tap();
  RunUntil([] { return false; }, 0.1f);
  EXPECT_EQ(User().jumps, 0);
  EXPECT_LT(RiseSpeed(), 0.5f);
  EXPECT_EQ(User().rank, -1) << "no places are computed before the race";
  ASSERT_TRUE(RunUntil([] { return BaseGame::GameManager::gameActive; }, 5));
  RunUntil([] { return false; }, 0.2f);  // the ground probe finds the ground once racing
  BaseGame::GameManager::isPause = true;
  Tap();
  RunUntil([] { return false; }, 0.1f);
  EXPECT_EQ(User().jumps, 0);
  EXPECT_LT(RiseSpeed(), 0.5f);
  BaseGame::GameManager::isPause = false;
  Tap();
  Frame();
  EXPECT_GT(RiseSpeed(), 4.0f) << "a tap in the race jumps";
  EXPECT_TRUE(RunUntil([] { return User().jumps == 1; }, 0.2f));
}

// A tap in the very frame the countdown ends is the race's first jump.
TEST_F(RaceScene, ATapOnTheFrameOfGoJumps) {
  StartRace(3);
  RunUntil([] { return false; }, 4.3f);
  ASSERT_FALSE(BaseGame::GameManager::gameActive);
  for (int frame = 0; frame < 30 && !BaseGame::GameManager::gameActive; ++frame) {
    Tap();
    Frame();
    if (!BaseGame::GameManager::gameActive) {
      ASSERT_LT(RiseSpeed(), 0.5f) << "a tap in the countdown does nothing";
    }
  }
  ASSERT_TRUE(BaseGame::GameManager::gameActive);
  EXPECT_GT(RiseSpeed(), 4.0f) << "the tap of the frame that ended the countdown jumps";
}

// The HUD's gear button pauses the race; the press on it is no jump.
TEST_F(RaceScene, PressingAButtonIsNoJump) {
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return BaseGame::GameManager::gameActive; }, 6));
  RunUntil([] { return false; }, 0.3f);
  eng::GameObject* gear = eng::GameObject::Find("SettingsBtn");
  ASSERT_NE(gear, nullptr);
  const glm::vec2 centre = eng::ui::RectTransform::Of(*gear).ScreenRect().center();
  eng::Input::QueueTap({centre.x, centre.y});
  Frame();
  EXPECT_LT(RiseSpeed(), 0.5f) << "the press went to the button";
  EXPECT_EQ(User().jumps + User().uncountedJumps, 0);
  RunUntil([] { return false; }, 0.1f);
  EXPECT_TRUE(BaseGame::GameManager::isPause) << "and the button did its work";
}

// While paused the physics world steps on for the pages, but the runners' bodies stay where
// they are: a body paused in mid-fall is still there, and still falls, after the resume.
TEST_F(RaceScene, PausedBodiesStayPutAndAFallIsNotLost) {
  racetest::LevelFolder folder(
      R"("aiCount": 1, "route": [{"length": 6}, {"length": 6, "gap": 4}, {"length": 6}])");
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return BaseGame::GameManager::gameActive; }, 6));
  ASSERT_TRUE(RunUntil([] { return User()._rBody->transform().position().y < -0.2f; }, 10));
  race::Player& ai = *BaseGame::GameManager::Instance->allPlayers[1];
  BaseGame::GameManager::isPause = true;
  Frame();
  const glm::vec3 user = User()._rBody->transform().position();
  const glm::vec3 other = ai._rBody->transform().position();
  RunUntil([] { return false; }, 3);
  EXPECT_EQ(User()._rBody->transform().position(), user);
  EXPECT_EQ(ai._rBody->transform().position(), other);
  EXPECT_TRUE(User().playerActive) << "the fall has not been taken yet";
  BaseGame::GameManager::isPause = false;
  EXPECT_TRUE(RunUntil([] { return !User().playerActive; }, 1)) << "it falls on into the trigger";
  // paused again while it waits to be put back: it stays where it is until the resume
  BaseGame::GameManager::isPause = true;
  const glm::vec3 fallen = User().transform().position();
  RunUntil([] { return false; }, 2);
  EXPECT_EQ(User().transform().position(), fallen) << "not put back under the pause page";
  BaseGame::GameManager::isPause = false;
  const glm::vec3 safe = User()._rHandler->Waypoint(0)->position();
  EXPECT_TRUE(
      RunUntil([&] { return glm::distance(User().transform().position(), safe) < 1e-4f; }, 2))
      << "and is put back where it fell from";
  EXPECT_EQ(User().currentPoint, 1);
}

TEST_F(RaceScene, RevealGrowsAndSnapsPiecesAheadOfTheLeader) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("pd_reveal_" + std::to_string(::getpid()));
  fs::create_directories(root / "levels");
  for (int n : {1, 2}) {
    std::ofstream(root / "levels" / ("level" + std::to_string(n) + ".json"))
        << R"({"level": )" << n << R"(, "aiCount": 0, "reveal": {"enabled": true, "type": "type2"},
              "route": [{"length": 4}, {"length": 4}, {"length": 4}, {"length": 4},
                        {"length": 4}, {"length": 4}]})";
  }
  race::SetContentDir(root.string());
  StartRace(2);
  Frame();
  Frame();
  race::RouteHandler& route = *BaseGame::GameManager::currentRoute;
  EXPECT_FLOAT_EQ(route.Piece(1)->localScale().x, 0.79f) << "pieces 0 and 1 keep their size";
  EXPECT_FLOAT_EQ(route.Piece(4)->localScale().x, 0.0f);
  ASSERT_TRUE(RunUntil([] { return User().currentPoint == 2; }, 15));
  EXPECT_FLOAT_EQ(route.Piece(3)->localScale().x, 0.79f) << "the piece ahead snaps to full size";
  EXPECT_GT(route.Piece(4)->localScale().x, 0.0f) << "the one after it grows";
  EXPECT_FLOAT_EQ(route.Piece(5)->localScale().x, 0.0f);
  std::error_code ec;
  fs::remove_all(root, ec);
}

using RacePlaces = racetest::RaceSceneTest;

TEST_F(RacePlaces, RefreshEveryHalfSecondWithoutATap) {
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return BaseGame::GameManager::gameActive; }, 6));
  // No tap at all: the places are worked out on the clock, not on input.
  EXPECT_GE(SecondsUntil([] { return User().rank >= 0; }, 1.0f), 0.0f);
  for (int round = 0; round < 3; ++round) {
    User().rank = -1;  // a stale place the next refresh must overwrite
    const float seconds = SecondsUntil([] { return User().rank >= 0; }, 1.0f);
    EXPECT_GE(seconds, 0.0f) << "round " << round << ": the place was never refreshed";
    EXPECT_LE(seconds, 0.5f + 1.0f / 60.0f) << "round " << round;
  }
}

}  // namespace

namespace {

// The bonus layout fields no computer runners; the state dump still lists the user's runner.
TEST_F(RaceScene, TheBonusLayoutListsItsOneRunner) {
  StartRace(11);
  ASSERT_TRUE(BaseGame::GameManager::currentLevel->isBonusLevel);
  const nlohmann::json state = race::RaceDebugState();
  ASSERT_EQ(state["runners"].size(), 1u);
  EXPECT_EQ(state["runners"][0]["isAi"], false);
}

}  // namespace
