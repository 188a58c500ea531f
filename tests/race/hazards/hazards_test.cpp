// The self-running hazards: the generator's timing (also during the countdown) and the rotator's
// start delay and game-bound stop.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "race/GameManager.h"
#include "race/hazards/BallGenerator.h"
#include "race/hazards/Rotator.h"

namespace {

// The step is fixed rather than measured, so the number of frames decides how much game time
// passes and the timings below do not depend on the machine.
constexpr float kFrame = 1.0f / 60.0f;

// Adding 0.5 before the cast rounds to the nearest frame, where plain truncation could lose one to
// float error: 4.9 s gives 294 frames and 0.2 s gives 12.
void RunFor(eng::Engine& engine, float seconds) {
  const int frames = static_cast<int>(seconds / kFrame + 0.5f);
  for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
}

// Counts root itself as 0 or 1 and then recurses into its children. The test is activeInHierarchy,
// so an object below an inactive parent does not count either.
int CountActive(const eng::GameObject& root, const std::string& name) {
  int n = root.activeInHierarchy() && root.Name() == name;
  for (const auto& c : root.children()) n += CountActive(*c, name);
  return n;
}

// Starts from every root of the active scene, so a copy is counted whether it was made at the top
// level or under the generator.
int CountCopies(eng::Engine& engine, const std::string& name) {
  int n = 0;
  for (const auto& root : engine.activeScene()->roots()) n += CountActive(*root, name);
  return n;
}

}  // namespace

TEST(BallGenerator, FirstBallAtFiveSecondsEvenWhileTheRaceCountsDown) {
  eng::Engine engine;
  BaseGame::GameManager::isPause = true;  // the countdown: the generator does not care
  BaseGame::GameManager::gameActive = false;
  auto& gen = eng::GameObject::Create("Generator");
  gen.transform().SetPosition({1, 2, 3});
  auto& tmpl = eng::GameObject::Create("Ball", &gen);
  tmpl.transform().SetLocalEulerAngles({0, 180, 0});
  // The inactive template shares the name "Ball" with its copies; switching it off keeps it out of
  // CountCopies, which would otherwise start at 1.
  tmpl.SetActive(false);
  auto& g = gen.AddComponent<race::BallGenerator>();
  g.ballRef = &tmpl;

  // The checks bracket the 5 s mark: 294 frames end at 4.9 s with no ball, and 12 more end at 5.1
  // s with one. The later 5 s run ends at 10.1 s, just past the second ball, with the first still
  // there.
  RunFor(engine, 4.9f);
  EXPECT_EQ(CountCopies(engine, "Ball"), 0);
  RunFor(engine, 0.2f);
  ASSERT_EQ(CountCopies(engine, "Ball"), 1);
  eng::GameObject* ball = eng::GameObject::Find("Ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_NE(ball, &tmpl);
  EXPECT_NEAR(glm::distance(ball->transform().position(), glm::vec3(1, 2, 3)), 0, 1e-4);
  EXPECT_NEAR(ball->transform().forward().z, -1, 1e-4);  // the template's turn
  RunFor(engine, 5.0f);
  EXPECT_EQ(CountCopies(engine, "Ball"), 2);
  // The pause flag is static and outlives this test's engine, so it is put back for whatever runs
  // next in the process.
  BaseGame::GameManager::isPause = false;
}

TEST(Rotator, BeginDelayAndGameDependedDecideWhenItTurns) {
  struct Case {
    float beginDelay;
    bool gameDepended;
    float checkAt;
    bool turned;
  };
  const Case cases[] = {
      {0, false, kFrame, true},  // turns from its first frame
      {1, false, 0.5f, false},
      {1, false, 1.2f, true},
      {0, true, 2.0f, false},  // game-bound: never turns
  };
  for (const Case& c : cases) {
    // A new engine for each row keeps the spinner and elapsed time of one case out of the next.
    eng::Engine engine;
    auto& obj = eng::GameObject::Create("Spinner");
    auto& r = obj.AddComponent<race::Rotator>();
    r.rotationSpeed = 2;
    r.Axis = {0, 1, 0};
    r.beginDelay = c.beginDelay;
    r.gameDepended = c.gameDepended;
    RunFor(engine, c.checkAt);
    // The x part of the forward vector is the sine of the yaw, 0 while unturned. At speed 2, which
    // is 100 degrees a second, one frame turns about 1.7 degrees and gives 0.03, far above the
    // 1e-4 threshold. A half turn would read as 0 again, so the check times must stay clear of
    // one.
    const float yaw = std::abs(glm::dot(obj.transform().forward(), glm::vec3(1, 0, 0)));
    EXPECT_EQ(yaw > 1e-4f, c.turned) << c.beginDelay << " " << c.gameDepended << " " << c.checkAt;
    EXPECT_EQ(r._enabled, c.turned);
  }
}

TEST(Rotator, TurnsAxisTimesSpeedTimesFiftyDegreesPerSecond) {
  eng::Engine engine;
  auto& obj = eng::GameObject::Create("Spinner");
  auto& r = obj.AddComponent<race::Rotator>();
  r.rotationSpeed = 0.6f;  // 30 degrees a second
  r.Axis = {0, 1, 0};
  RunFor(engine, 1.0f);
  // The tolerance of 0.6 degrees is a little more than the 0.5 degrees turned in one frame, so
  // starting a frame earlier or later still passes.
  EXPECT_NEAR(obj.transform().eulerAngles().y, 30.0f, 0.6f);
  eng::Time::SetTimeScale(0);  // the tutorial freeze stops it
  RunFor(engine, 1.0f);
  // The time scale is global, so it is restored before the check.
  eng::Time::SetTimeScale(1);
  EXPECT_NEAR(obj.transform().eulerAngles().y, 30.0f, 0.6f);
}
