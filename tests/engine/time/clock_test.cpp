// The game clock as scripts read it: the frame's scaled length in per-frame calls, the fixed step
// in physics steps, whatever the frame length and time scale.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/seq/Routine.h"
#include "engine/time/Time.h"

namespace {

// Reads the same clock call from three places, a physics step, an update and a routine resumed by
// a step, and keeps the readings apart because the expected value depends on the place.
class ClockReader : public eng::ComponentT<ClockReader> {
 public:
  std::vector<float> inStep, inUpdate, inStepRoutine;
  void OnFixedStep() override { inStep.push_back(eng::Time::deltaTime()); }
  void OnUpdate() override {
    inUpdate.push_back(eng::Time::deltaTime());
    // Checked after the push, so it is true on the first update only and one routine is started in
    // the whole run.
    if (inUpdate.size() == 1) StartRoutine("AfterStep", AfterStep());
  }
  eng::Routine AfterStep() {
    co_await eng::NextPhysicsStep();
    inStepRoutine.push_back(eng::Time::deltaTime());
  }
};

// Records the length handed to systems as an argument, to compare with what scripts read from the
// clock.
struct StepSeen : eng::System {
  std::vector<float> lengths;
  void PhysicsStep(float dt) override { lengths.push_back(dt); }
};

// The frame length is in real seconds, before scaling.
struct ClockCase {
  float frame;
  float timeScale;
};

class DeltaTimeInSteps : public ::testing::TestWithParam<ClockCase> {};

TEST_P(DeltaTimeInSteps, IsTheFixedStepInsideAStepAndTheScaledFrameOutside) {
  const ClockCase c = GetParam();
  eng::Engine engine;
  auto& steps = engine.AddSystem<StepSeen>();
  auto& reader = eng::GameObject::Create("clock").AddComponent<ClockReader>();
  eng::Time::SetTimeScale(c.timeScale);
  for (int i = 0; i < 6; ++i) engine.Frame(c.frame);

  // Without this check the loop below would pass with no step having run.
  ASSERT_FALSE(reader.inStep.empty());
  for (float dt : reader.inStep) EXPECT_FLOAT_EQ(dt, eng::Time::kFixedStep);
  for (float dt : steps.lengths) EXPECT_FLOAT_EQ(dt, eng::Time::kFixedStep);
  ASSERT_EQ(reader.inStepRoutine.size(), 1u);
  // The routine was started in an update, where the clock gives the scaled frame, but it reads the
  // clock after resuming inside a step.
  EXPECT_FLOAT_EQ(reader.inStepRoutine[0], eng::Time::kFixedStep);
  ASSERT_EQ(reader.inUpdate.size(), 6u);
  for (float dt : reader.inUpdate) EXPECT_FLOAT_EQ(dt, c.frame * c.timeScale);
  // The in-step state must not leak out once a frame is over.
  EXPECT_FALSE(eng::Time::inFixedStep());
}

// The scaled frames are 1/60, 1/60 and 0.2 s: the first two reach the same length from different
// inputs, the third is far longer.
INSTANTIATE_TEST_SUITE_P(FrameLengthsAndScales, DeltaTimeInSteps,
                         ::testing::Values(ClockCase{1.0f / 60.0f, 1.0f},
                                           ClockCase{1.0f / 30.0f, 0.5f}, ClockCase{0.1f, 2.0f}));

}  // namespace
