// Frame timing: each part of a frame lands in its own column and the parts add up to the
// frame; a window's events and swap join the engine's frame in one record; the report keeps
// only the frames asked for; the thread's CPU time and switches split each part into on and off
// the CPU; with the timer off no clock is read and nothing is recorded.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/System.h"
#include "engine/time/Time.h"

namespace {

using eng::FramePart;

// A clock stepped by hand: the systems below spend known amounts of it, so every figure the
// timer gives is exact. The thread's usage is stepped by hand too: `onCpu` is the share of each
// spend the thread runs, and each spend off the CPU counts one wait.
struct StepClock {
  double now = 0;
  int reads = 0;
  double onCpu = 1;
  eng::ThreadUsage usage;
  std::function<double()> Fn() {
    return [this] {
      ++reads;
      return now;
    };
  }
  eng::FrameTimer::UsageProbe Usage() {
    return [this] { return usage; };
  }
  void Spend(double seconds) {
    now += seconds;
    usage.cpuSeconds += seconds * onCpu;
    if (onCpu < 1 && seconds > 0) ++usage.waits;
  }
};

class Spender : public eng::System {
 public:
  Spender(StepClock& clock, FramePart part, double update, double render)
      : update_(update), clock_(clock), part_(part), render_(render) {}
  FramePart framePart() const override { return part_; }
  void Update(float) override { clock_.Spend(update_); }
  void Render() override { clock_.Spend(render_); }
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
  const eng::FrameReading events = timer.Now();
  clock.now += 0.0005;
  timer.Add(FramePart::Events, timer.Now() - events);
  Frame();
  const eng::FrameReading swap = timer.Now();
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

TEST_F(FrameTimerTest, TheThreadsUsageSplitsEachPartIntoOnAndOffTheCpu) {
  // The game's work runs on the CPU; the renderer spends most of its time waiting.
  class Waiter : public eng::System {
   public:
    explicit Waiter(StepClock& clock) : clock_(clock) {}
    FramePart framePart() const override { return FramePart::Draw; }
    void Render() override {
      clock_.onCpu = 0.25;
      clock_.Spend(0.008);
      clock_.onCpu = 1;
    }

   private:
    StepClock& clock_;
  };
  engine.AddSystem<Waiter>(clock);
  eng::FrameTimer& timer = engine.EnableFrameTimer(clock.Fn(), clock.Usage());
  EXPECT_TRUE(timer.tracksUsage());
  for (int i = 0; i < 3; ++i) Frame();
  const eng::FrameRecord& f = timer.frames().back();
  EXPECT_NEAR(f.GameLogicUsage().cpuSeconds, 0.006, 1e-12);
  EXPECT_NEAR(f.UsageOf(FramePart::Draw).cpuSeconds, 0.005 + 0.002, 1e-12);
  EXPECT_EQ(f.UsageOf(FramePart::Draw).waits, 1);
  EXPECT_EQ(f.GameLogicUsage().waits, 0);
  EXPECT_NEAR(f.totalUsage.cpuSeconds, 0.006 + 0.007, 1e-12);

  const auto s = timer.Summarise(0);
  EXPECT_NEAR(s.gameLogicCpu.median, 0.006, 1e-12);
  EXPECT_NEAR(s.gameLogicOffCpu.median, 0.0, 1e-12);
  EXPECT_NEAR(s.draw.median - s.drawCpu.median, 0.006, 1e-12);  // the renderer's wait
  EXPECT_DOUBLE_EQ(s.totalCounts.waits, 1.0);
  const auto json = timer.ToJson(0);
  EXPECT_NEAR(json["drawCpuUs"]["median"].get<double>(), 7000, 1e-6);
  EXPECT_DOUBLE_EQ(json["wholeFramePerFrame"]["waits"].get<double>(), 1.0);
  const std::string report = timer.Report(0);
  EXPECT_NE(report.find("of which off the CPU"), std::string::npos);
  EXPECT_NE(report.find("1.00 waits"), std::string::npos);

  // Without a probe the figures are wall time only, as before.
  engine.DisableFrameTimer();
  eng::FrameTimer& plain = engine.EnableFrameTimer(clock.Fn());
  Frame();
  EXPECT_FALSE(plain.tracksUsage());
  EXPECT_FALSE(plain.ToJson(0).contains("gameLogicCpuUs"));
  EXPECT_EQ(plain.Report(0).find("on the CPU"), std::string::npos);
  EXPECT_DOUBLE_EQ(plain.frames()[0].total, 0.019);
}

#if defined(__linux__)
TEST(ThreadUsageTest, CountsTheCallingThreadsOwnCpuTime) {
  const auto wallStart = std::chrono::steady_clock::now();
  const eng::ThreadUsage before = eng::ThreadUsageNow();
  // Busy for a few milliseconds of this thread's CPU time (a second at most, if it never counts).
  volatile double sink = 0;
  while (eng::ThreadUsageNow().cpuSeconds - before.cpuSeconds < 0.003 &&
         std::chrono::steady_clock::now() - wallStart < std::chrono::seconds(1))
    sink = sink + 1;
  const eng::ThreadUsage spent = eng::ThreadUsageNow() - before;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  EXPECT_GE(spent.cpuSeconds, 0.003);
  EXPECT_LE(spent.cpuSeconds, wall + 1e-6);  // one thread cannot run longer than the wall clock
  EXPECT_GE(spent.waits, 0);
  EXPECT_GE(spent.preemptions, 0);
}
#endif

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
