// The order of one frame as docs/frame_order.md writes it down.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace {
using Journal = std::vector<std::string>;

// Writes a word into a shared journal from component calls, coroutines, a delayed call and a
// system, so the order of entries is the order of calls. The first test lets start-up pass in a
// frame of its own, arms the waiting work, empties the journal and compares one further frame as a
// whole. The second counts only the fixed steps over frames of different lengths.
class Probe : public eng::ComponentT<Probe> {
 public:
  Journal* j = nullptr;
  void OnStart() override { j->push_back("start"); }
  void Begin() {
    StartRoutine("Frame", Frame());
    StartRoutine("Step", Step());
    StartRoutine("End", End());
    // A delay of zero still waits for the next frame, where the call lands after the update.
    Invoke(&Probe::Delayed, 0);
  }
  void OnFixedStep() override { j->push_back("step-call"); }
  void OnUpdate() override {
    // This entry appears only if the key press was taken in earlier in the same frame.
    if (eng::Input::GetKeyDown(eng::Key::Space)) j->push_back("update-sees-input");
    j->push_back("update");
  }
  void OnLateUpdate() override { j->push_back("late"); }
  void OnApplicationFocus(bool f) override { j->push_back(f ? "focus" : "unfocus"); }
  void Delayed() { j->push_back("delayed"); }
  eng::Routine Frame() {
    co_await eng::NextFrame();
    j->push_back("seq-frame");
  }
  eng::Routine Step() {
    co_await eng::NextPhysicsStep();
    j->push_back("seq-step");
  }
  eng::Routine End() {
    co_await eng::EndOfFrame();
    j->push_back("seq-end");
  }
};

class ProbeSystem : public eng::System {
 public:
  explicit ProbeSystem(Journal* j) : j_(j) {}
  void PollInput() override { j_->push_back("sys-input"); }
  void PhysicsStep(float) override { j_->push_back("sys-step"); }
  void Update(float) override { j_->push_back("sys-update"); }
  void LateUpdate() override { j_->push_back("sys-late"); }
  void Render() override { j_->push_back("sys-render"); }

 private:
  Journal* j_;
};
}  // namespace

TEST(FrameOrder, OneFrameRunsItsMomentsInTheDocumentedOrder) {
  eng::Engine engine;
  Journal j;
  engine.AddSystem<eng::InputSystem>();
  engine.AddSystem<ProbeSystem>(&j);
  auto& p = eng::GameObject::Create("p").AddComponent<Probe>();
  // Set before the first frame, because OnStart writes through the pointer unchecked.
  p.j = &j;
  engine.Frame(0.02f);  // frame 1: start
  p.Begin();            // between frames: sequences and a delayed call begin waiting
  j.clear();

  eng::Input::QueueKey(eng::Key::Space, true);
  engine.QueueFocus(false);
  // A frame of 0.02 s holds exactly one fixed step, so the step entries appear once.
  engine.Frame(0.02f);
  EXPECT_EQ(j, (Journal{"sys-input", "unfocus", "step-call", "seq-step", "sys-step",
                        "update-sees-input", "update", "seq-frame", "delayed", "sys-update", "late",
                        "sys-late", "sys-render", "seq-end"}));
  eng::Input::Reset();
}

TEST(FrameOrder, StepsFollowAccumulatedGameTimeAndStopAtTimeScaleZero) {
  eng::Engine engine;
  Journal j;
  auto& p = eng::GameObject::Create("p").AddComponent<Probe>();
  p.j = &j;
  auto steps = [&] { return std::count(j.begin(), j.end(), "step-call"); };
  engine.Frame(0.05f);  // 2 steps, 0.01 left over
  EXPECT_EQ(steps(), 2);
  engine.Frame(0.01f);  // the left-over and this make a third
  EXPECT_EQ(steps(), 3);
  engine.Frame(5.0f);  // capped at 1/3 s: 16 steps
  // 1/3 s divided by 0.02 s is 16.67, so 16 steps run and about 0.013 s is left over: 2 + 1 + 16 =
  // 19.
  EXPECT_EQ(steps(), 19);
  EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), eng::Time::kMaxFrame);
  eng::Time::SetTimeScale(0);
  // At normal scale 0.1 s would bring at least five steps; at zero no game time is added and the
  // left-over stays short of one.
  engine.Frame(0.1f);
  EXPECT_EQ(steps(), 19);
}
