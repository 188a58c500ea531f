// Frame timing: each part of a frame lands in its own column and the parts add up to the
// frame; a window's events and swap join the engine's frame in one record; the report keeps
// only the frames asked for; with the timer off no clock is read and nothing is recorded.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/System.h"
#include "engine/time/Time.h"

namespace {

using eng::FramePart;

// A clock stepped by hand: the systems below spend known amounts of it, so every figure the
// timer gives is exact.
struct StepClock {
  double now = 0;
  int reads = 0;
  std::function<double()> Fn() {
    return [this] {
      ++reads;
      return now;
    };
  }
};

class Spender : public eng::System {
 public:
  Spender(StepClock& clock, FramePart part, double update, double render)
      : update_(update), clock_(clock), part_(part), render_(render) {}
  FramePart framePart() const override { return part_; }
  void Update(float) override { clock_.now += update_; }
  void Render() override { clock_.now += render_; }
  double update_;

 private:
  StepClock& clock_;
  FramePart part_;
  double render_;
};

class FrameTimerTest : public ::testing::Test {
 protected:
  FrameTimerTest() {
    // Game work both in the update and in a render-moment call of its own; a UI list and a
    // renderer at the render moment.
    logic = &engine.AddSystem<Spender>(clock, FramePart::Logic, 0.003, 0.001);
    engine.AddSystem<Spender>(clock, FramePart::UiList, 0.0, 0.002);
    engine.AddSystem<Spender>(clock, FramePart::Draw, 0.0, 0.005);
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }

  StepClock clock;
  eng::Engine engine;
  Spender* logic = nullptr;
};

TEST_F(FrameTimerTest, EachPartLandsInItsColumnAndThePartsMakeTheFrame) {
  eng::FrameTimer& timer = engine.EnableFrameTimer(clock.Fn());
  Frame();
  ASSERT_EQ(timer.frames().size(), 1u);
  const eng::FrameRecord& f = timer.frames()[0];
  EXPECT_DOUBLE_EQ(f.Of(FramePart::Logic), 0.004);  // the update and its own render call
  EXPECT_DOUBLE_EQ(f.Of(FramePart::UiList), 0.002);
  EXPECT_DOUBLE_EQ(f.Of(FramePart::Draw), 0.005);
  EXPECT_DOUBLE_EQ(f.Of(FramePart::Events), 0.0);
  EXPECT_DOUBLE_EQ(f.Of(FramePart::Present), 0.0);
  EXPECT_DOUBLE_EQ(f.total, 0.011);
  EXPECT_DOUBLE_EQ(f.GameLogic(), 0.006);  // logic and the UI list; not the drawing

  // A window opens the record before its events and closes it after its swap: one record.
  timer.BeginFrame();
  const double events = timer.Now();
  clock.now += 0.0005;
  timer.Add(FramePart::Events, timer.Now() - events);
  Frame();
  const double swap = timer.Now();
  clock.now += 0.007;
  timer.Add(FramePart::Present, timer.Now() - swap);
  clock.now += 0.0001;  // the loop's own bookkeeping: in the frame, in no part
  timer.EndFrame();
  ASSERT_EQ(timer.frames().size(), 2u);
  const eng::FrameRecord& w = timer.frames()[1];
  EXPECT_DOUBLE_EQ(w.Of(FramePart::Events), 0.0005);
  EXPECT_DOUBLE_EQ(w.Of(FramePart::Logic), 0.004);
  EXPECT_DOUBLE_EQ(w.Of(FramePart::Present), 0.007);
  EXPECT_DOUBLE_EQ(w.GameLogic(), 0.0065);
  EXPECT_DOUBLE_EQ(w.total, 0.0005 + 0.011 + 0.007 + 0.0001);
}

TEST_F(FrameTimerTest, TheReportKeepsTheFramesFromTheGivenTimeOn) {
  eng::FrameTimer& timer = engine.EnableFrameTimer(clock.Fn());
  logic->update_ = 1.0;  // slow start-up frames, left out below
  for (int i = 0; i < 4; ++i) Frame();
  const double from = eng::Time::unscaledTime();
  for (int i = 1; i <= 21; ++i) {  // updates of 0..20 ms in a shuffled order
    logic->update_ = 0.001 * ((i * 8) % 21);
    Frame();
  }
  const auto s = timer.Summarise(from);
  EXPECT_EQ(s.frames, 21u);
  // + the 1 ms render call and the 2 ms UI list of every frame
  EXPECT_NEAR(s.gameLogic.median, 0.010 + 0.003, 1e-12);
  EXPECT_NEAR(s.gameLogic.p95, 0.019 + 0.003, 1e-12);
  EXPECT_NEAR(s.draw.median, 0.005, 1e-12);
  const auto json = timer.ToJson(from);
  EXPECT_EQ(json["frames"], 21);
  EXPECT_NEAR(json["gameLogicSharePct"]["median"].get<double>(), 100 * 0.013 * 60, 1e-9);
  EXPECT_EQ(timer.Summarise(0).frames, 25u);
}

TEST_F(FrameTimerTest, OffReadsNoClockAndRecordsNothing) {
  Frame();  // never switched on
  EXPECT_EQ(engine.frameTimer(), nullptr);
  EXPECT_EQ(clock.reads, 0);
  engine.EnableFrameTimer(clock.Fn());
  Frame();
  const int reads = clock.reads;
  EXPECT_GT(reads, 0);
  engine.DisableFrameTimer();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(clock.reads, reads);
  EXPECT_EQ(engine.frameTimer(), nullptr);
  EXPECT_NEAR(clock.now, 7 * 0.011, 1e-12);  // every system still did its work
}

}  // namespace
