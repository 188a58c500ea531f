// Timed sequences: when they run, what they wait for, and what ends them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/seq/Routine.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace {
// Each routine suspends on one kind of wait and logs a line when it resumes, so the order of the
// log is the order in which the scheduler woke them. Entries with a frame number also pin down the
// exact frame.
class Seq : public eng::ComponentT<Seq> {
 public:
  std::vector<std::string> log;
  double waitSeconds = 0;

  // The first part runs inside StartRoutine, so waitSeconds is read there: set it before starting,
  // as a later change has no effect on a wait already begun.
  eng::Routine WaitThenNote() {
    log.push_back("first");
    co_await eng::WaitSeconds(waitSeconds);
    log.push_back("after@" + std::to_string(eng::Time::frameCount()));
    co_await eng::NextFrame();
    log.push_back("next@" + std::to_string(eng::Time::frameCount()));
  }
  eng::Routine RealWait() {
    co_await eng::WaitRealSeconds(0.1);
    log.push_back("real");
  }
  eng::Routine Until() {
    // The lambda reads the flag through the component on each check, which lets a test flip it
    // while the routine is suspended.
    co_await eng::WaitUntil([this] { return flag; });
    log.push_back("until");
  }
  eng::Routine StepWait() {
    co_await eng::NextPhysicsStep();
    log.push_back(eng::Time::inFixedStep() ? "in-step" : "not-in-step");
  }
  eng::Routine EndWait() {
    co_await eng::EndOfFrame();
    log.push_back("end@" + std::to_string(eng::Time::frameCount()));
  }
  bool flag = false;
};

// The base class is built first, so the engine exists before the object is created, and obj must
// stay declared above seq, which is initialised from it.
struct SeqFixture : test::EngineFixture {
  eng::GameObject& obj = eng::GameObject::Create("s");
  Seq& seq = obj.AddComponent<Seq>();
};
}  // namespace

TEST_F(SeqFixture, FirstStepRunsInsideStartAndZeroWaitPassesOneFrame) {
  engine.Frame(0.02f);  // frame 1
  seq.StartRoutine("WaitThenNote", seq.WaitThenNote());
  EXPECT_EQ(seq.log, (std::vector<std::string>{"first"}));
  Frames(1);  // frame 2
  EXPECT_EQ(seq.log.back(), "after@2");
  Frames(1);
  EXPECT_EQ(seq.log.back(), "next@3");
  // The routine ran off its end after the last entry, and a finished one no longer counts as live.
  EXPECT_EQ(engine.scheduler().LiveRoutineCount(), 0u);
}

TEST_F(SeqFixture, GameSecondWaitsFollowTheTimeScaleAndFreezeAtZero) {
  seq.waitSeconds = 0.5;
  seq.StartRoutine("WaitThenNote", seq.WaitThenNote());
  seq.StartRoutine("RealWait", seq.RealWait());
  eng::Time::SetTimeScale(0);
  Frames(100);  // 2 real seconds, no game time
  EXPECT_EQ(seq.log, (std::vector<std::string>{"first", "real"}));
  eng::Time::SetTimeScale(0.5f);
  Frames(49);  // 0.49 game seconds
  EXPECT_EQ(seq.log.size(), 2u);
  // Game time goes from 0.49 to 0.51 s. Exactly three entries means the wait ended on the second
  // of these frames; one frame earlier, the NextFrame wait would already have added a fourth.
  Frames(2);
  EXPECT_EQ(seq.log.size(), 3u);
  // A prefix match: rfind from position 0 returns 0 only if the entry starts with "after@",
  // whatever the frame number.
  EXPECT_EQ(seq.log.back().rfind("after@", 0), 0u);
}

// Until starts first yet stays out of the log while its flag is false. The other two both resume
// in frame 1, the physics step ahead of the end of the frame.
TEST_F(SeqFixture, ConditionStepAndEndOfFrameWaits) {
  seq.StartRoutine("Until", seq.Until());
  seq.StartRoutine("StepWait", seq.StepWait());
  seq.StartRoutine("EndWait", seq.EndWait());
  Frames(3);
  EXPECT_EQ(seq.log, (std::vector<std::string>{"in-step", "end@1"}));
  seq.flag = true;
  Frames(1);
  EXPECT_EQ(seq.log.back(), "until");
}

TEST_F(SeqFixture, SwitchingOffOrDestroyingTheOwnerStopsItsSequences) {
  seq.waitSeconds = 1;
  seq.StartRoutine("WaitThenNote", seq.WaitThenNote());
  obj.SetActive(false);
  // No frame has run since the switch-off, so the routine is dropped within SetActive itself.
  EXPECT_EQ(engine.scheduler().LiveRoutineCount(), 0u);
  obj.SetActive(true);
  // 1.2 s outlasts the 1 s wait, so a surviving routine would have logged a second entry.
  Frames(60);
  EXPECT_EQ(seq.log.size(), 1u);  // it does not come back

  seq.StartRoutine("WaitThenNote", seq.WaitThenNote());
  EXPECT_EQ(engine.scheduler().LiveRoutineCount(), 1u);
  eng::Destroy(&obj);
  Frames(60);
  // Asks the scheduler rather than seq, whose object has been destroyed by now.
  EXPECT_EQ(engine.scheduler().LiveRoutineCount(), 0u);
}

TEST_F(SeqFixture, StopOneByNameOrIdAndStopAll) {
  // A long wait keeps all three suspended, so only the stop calls can lower the count.
  seq.waitSeconds = 1;
  auto id = seq.StartRoutine("A", seq.WaitThenNote());
  seq.StartRoutine("B", seq.WaitThenNote());
  seq.StartRoutine("C", seq.WaitThenNote());
  EXPECT_EQ(engine.scheduler().LiveRoutineCount(), 3u);
  seq.StopRoutine(id);
  seq.StopRoutine("B");
  auto live = engine.scheduler().LiveRoutines();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_STREQ(live[0].name, "C");
  seq.StopAllRoutines();
  EXPECT_EQ(engine.scheduler().LiveRoutineCount(), 0u);
}

// An id of 0 means nothing was started. The empty log also shows that calling WaitThenNote only
// creates the routine: its body does not run until StartRoutine accepts it.
TEST_F(SeqFixture, InactiveObjectCannotStartASequence) {
  obj.SetActive(false);
  EXPECT_EQ(seq.StartRoutine("W", seq.WaitThenNote()), 0u);
  EXPECT_TRUE(seq.log.empty());
}

namespace {
// Starts a zero-second wait from inside its own per-frame call on one chosen frame.
class UpdateStarter : public eng::ComponentT<UpdateStarter> {
 public:
  std::uint64_t startOnFrame = 0;
  std::vector<std::string> log;
  void OnUpdate() override {
    // Equality holds for a single frame, so just one routine is started.
    if (eng::Time::frameCount() == startOnFrame) StartRoutine("ZeroWait", ZeroWait());
  }
  eng::Routine ZeroWait() {
    log.push_back("start@" + std::to_string(eng::Time::frameCount()));
    co_await eng::WaitSeconds(0);
    log.push_back("resumed@" + std::to_string(eng::Time::frameCount()));
  }
};
}  // namespace

// A zero wait must not finish within the frame that started it, even when it begins in the middle
// of that frame's updates: the log would then read "resumed@2".
TEST(RoutineTiming, ZeroWaitStartedInsideAnUpdateResumesOnTheNextFrame) {
  eng::Engine engine;
  auto& starter = eng::GameObject::Create("u").AddComponent<UpdateStarter>();
  starter.startOnFrame = 2;
  for (int i = 0; i < 4; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(starter.log, (std::vector<std::string>{"start@2", "resumed@3"}));
}
