// Jumps in the race scene, through the real runners: a spring throws the user's runner at its
// own force and counts as a jump, and a computer runner always at 14; after the spring a tap
// jumps at 6 again; one single and at most one double jump per take-off, and landing re-arms.

#include <string>
#include <utility>
#include <vector>

#include "RaceSceneTest.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

namespace {

using BaseGame::GameManager;
using Jumps = racetest::RaceSceneTest;

race::Player& Ai() { return *GameManager::Instance->allPlayers[1]; }
float Rise(race::Player& p) { return p._rBody->velocity().y; }

// Collects the log lines that tell a single jump from a double one.
struct JumpLog {
  std::vector<std::string> lines;
  int id = eng::Log::AddListener([this](eng::LogLevel, std::string_view line) {
    if (line.starts_with("PlayerJump") || line.starts_with("double jumps"))
      lines.emplace_back(line);
  });
  JumpLog() { eng::Log::SetEnabled(true); }
  ~JumpLog() { eng::Log::RemoveListener(id); }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

TEST_F(Jumps, ASpringThrowsTheUserAtItsForceAndAComputerRunnerAtFourteen) {
  racetest::LevelFolder folder(
      R"("aiCount": 1, "playerSpeed": 2.4, "aiSpeeds": [1.2],
         "route": [{"length": 6}, {"length": 6}, {"length": 8}, {"length": 6}],
         "props": [{"type": "spring", "at": 1, "z": 2, "jumpforce": 11}])");
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive; }, 6));
  JumpLog log;
  ASSERT_TRUE(RunUntil([] { return Rise(User()) > 8; }, 10)) << "the user never met the spring";
  EXPECT_NEAR(Rise(User()), 11.0f, 0.4f) << "the spring's own force";
  EXPECT_EQ(log.Take(), std::vector<std::string>{"PlayerJump"});
  RunUntil([] { return false; }, 0.1f);
  EXPECT_EQ(User().jumps, 1) << "a spring counts as a jump";
  ASSERT_TRUE(RunUntil([] { return User().isGrounded && User().jumps == 0; }, 3));
  EXPECT_EQ(User().jumpForce, 6) << "leaving the spring restores the normal force";
  Tap();
  Frame();
  EXPECT_NEAR(Rise(User()), 6.0f, 0.4f);

  // slower, it meets the spring well after the user has landed again
  ASSERT_TRUE(RunUntil([] { return Rise(Ai()) > 8; }, 10)) << "the computer runner never met it";
  EXPECT_NEAR(Rise(Ai()), 14.0f, 0.4f) << "computer runners ignore the spring's force";
  RunUntil([] { return false; }, 0.1f);
  EXPECT_EQ(Ai().jumps, 0) << "a computer runner's jump is not counted";
}

TEST_F(Jumps, OneSingleAndOneDoubleJumpPerTakeOffAndLandingRearms) {
  racetest::LevelFolder folder(
      R"("aiCount": 0, "route": [{"length": 8}, {"length": 8}, {"length": 8}, {"length": 8}])");
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive && User().isGrounded; }, 6));
  JumpLog log;
  const std::vector<std::string> single{"PlayerJump"}, twice{"double jumps 1", "PlayerJump"};
  Tap();
  Frame();
  EXPECT_EQ(log.Take(), single);
  EXPECT_NEAR(Rise(User()), 6.0f, 0.4f);
  ASSERT_TRUE(RunUntil([] { return User().jumps == 1; }, 0.2f)) << "counted 0.05 s later";
  Tap();
  Frame();
  EXPECT_EQ(log.Take(), twice) << "a tap in the air after one jump";
  EXPECT_NEAR(Rise(User()), 6.0f, 0.4f);
  ASSERT_TRUE(RunUntil([] { return User().jumps == 2; }, 0.2f));
  const float rising = Rise(User());
  Tap();
  Frame();
  EXPECT_TRUE(log.Take().empty()) << "a third tap in the air does nothing";
  EXPECT_LT(Rise(User()), rising);
  ASSERT_TRUE(RunUntil([] { return User().isGrounded && User().jumps == 0; }, 2))
      << "landing re-arms the jumps";
  Tap();
  Frame();
  EXPECT_EQ(log.Take(), single);

  // On the ground with one jump counted (as the tutorial's frozen air block leaves it), the
  // tap is the double jump, and it lets the game run again.
  ASSERT_TRUE(RunUntil([] { return User().isGrounded && User().jumps == 0; }, 2));
  eng::Time::SetTimeScale(0);
  User().jumps = 1;
  Tap();
  Frame();
  EXPECT_EQ(log.Take(), twice);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

}  // namespace

namespace {

// Every frame of the rise after a tap is a moment a finger may tap again: each one must give the
// double jump, whatever the ground probe still sees just after take-off; a third tap never jumps,
// and landing re-arms.
TEST_F(Jumps, ASecondTapAtAnyFrameOfTheRiseDoubleJumps) {
  racetest::LevelFolder folder(
      R"("aiCount": 0, "route": [{"length": 40}, {"length": 40}, {"length": 8}])");
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive && User().isGrounded; }, 6));
  JumpLog log;
  const std::vector<std::string> single{"PlayerJump"}, twice{"double jumps 1", "PlayerJump"};
  int frame = 0;
  for (;; ++frame) {
    SCOPED_TRACE("second tap " + std::to_string(frame + 1) + " frames after the first");
    ASSERT_TRUE(RunUntil([] { return User().isGrounded && User().jumps == 0; }, 2));
    RunUntil([] { return false; }, 0.1f);  // settled on the ground
    Tap();
    Frame();
    ASSERT_EQ(log.Take(), single);
    for (int i = 0; i < frame; ++i) Frame();
    if (Rise(User()) <= 0) break;  // past the top: the sweep covered the whole rise
    Tap();
    Frame();
    EXPECT_EQ(log.Take(), twice);
    EXPECT_NEAR(Rise(User()), 6.0f, 0.4f);
    for (int i = 0; i < 3; ++i) Frame();
    Tap();
    Frame();
    EXPECT_TRUE(log.Take().empty()) << "a third tap in the air does nothing";
    ASSERT_TRUE(RunUntil([] { return User().isGrounded; }, 2)) << "it lands";
    EXPECT_EQ(User().jumps, 0) << "landing re-arms the jumps";
  }
  EXPECT_GE(frame, 15) << "a rise lasts about a third of a second";
}

}  // namespace
