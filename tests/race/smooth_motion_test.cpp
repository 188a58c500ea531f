// In a race at 60 frames per second, the user's runner is drawn further along every frame,
// although physics steps at 50 Hz and leaves one frame in six without a step.

#include <glm/glm.hpp>

#include "e2e/RaceFixture.h"
#include "engine/render/RenderPose.h"

namespace {

using SmoothMotion = RaceFixture;

TEST_F(SmoothMotion, RunnerAdvancesEveryFrame) {
  useBot = true;
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return BaseGame::GameManager::gameActive; }, 6));
  RunUntil([] { return false; }, 0.3f);  // up to running speed
  eng::Transform& runner = User().transform();
  glm::vec3 drawn = eng::RenderPose::Position(runner);
  glm::vec3 simulated = runner.position();
  int framesWithoutSimulatedMove = 0;
  for (int frame = 1; frame <= 36; ++frame) {
    Frame();
    const glm::vec3 nowDrawn = eng::RenderPose::Position(runner);
    EXPECT_GT(glm::distance(nowDrawn, drawn), 0.01f) << "runner, frame " << frame;
    if (runner.position() == simulated) ++framesWithoutSimulatedMove;
    drawn = nowDrawn;
    simulated = runner.position();
  }
  EXPECT_GE(framesWithoutSimulatedMove, 5) << "the simulation itself stands still one frame in six";
}

}  // namespace
