// The race scene's rules where they decide play: taps are ignored during the countdown and while
// paused (no jump, no place computation), and the reveal snaps the piece ahead of the leader.

#include <filesystem>
#include <fstream>

#include "e2e/RaceFixture.h"
#include "engine/physics/Rigidbody.h"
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

}  // namespace
