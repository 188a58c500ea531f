// Delayed and repeating calls of member functions on game time.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace {
// Counts what the scheduler actually ran. The two methods stay separate because pending calls are
// looked up and cancelled by member pointer, so a test can ask about one while the other is idle.
class Caller : public eng::ComponentT<Caller> {
 public:
  int once = 0, repeat = 0;
  std::vector<double> times;
  void Once() { ++once; }
  void Repeat() {
    ++repeat;
    times.push_back(eng::Time::time());
  }
};
}  // namespace

// With 0.02 s frames the clock reads 0.02, 0.04, then 0.06, so the 0.05 s delay is first passed on
// the third frame.
TEST(Invoke, DelayedCallRunsOnceAfterItsDelayAndCanBeCancelled) {
  eng::Engine engine;
  auto& c = eng::GameObject::Create("c").AddComponent<Caller>();
  c.Invoke(&Caller::Once, 0.05f);
  EXPECT_TRUE(c.IsInvoking(&Caller::Once));
  EXPECT_FALSE(c.IsInvoking(&Caller::Repeat));
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  EXPECT_EQ(c.once, 0);
  engine.Frame(0.02f);
  EXPECT_EQ(c.once, 1);
  EXPECT_FALSE(c.IsInvoking());
  // Another 0.2 s shows that the call was used up and did not turn into a repeating one.
  for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
  EXPECT_EQ(c.once, 1);

  c.Invoke(&Caller::Once, 0.1f);
  c.CancelInvoke(&Caller::Once);
  for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
  EXPECT_EQ(c.once, 1);
}

TEST(Invoke, RepeatingCallKeepsItsRateUntilCancelledAndFreezesAtTimeScaleZero) {
  eng::Engine engine;
  auto& c = eng::GameObject::Create("c").AddComponent<Caller>();
  c.InvokeRepeating(&Caller::Repeat, 0.1f, 0.5f);
  for (int i = 0; i < 60; ++i) engine.Frame(0.02f);  // 1.2 s: at 0.1, 0.6, 1.1
  EXPECT_EQ(c.repeat, 3);
  eng::Time::SetTimeScale(0);
  // Two real seconds pass here, but game time stands still, so the next call is never reached.
  for (int i = 0; i < 100; ++i) engine.Frame(0.02f);
  EXPECT_EQ(c.repeat, 3);
  eng::Time::SetTimeScale(1);
  c.CancelInvoke();
  // Game time runs again for 2 s, room for four more calls at the 0.5 s rate if the cancel had not
  // removed them.
  for (int i = 0; i < 100; ++i) engine.Frame(0.02f);
  EXPECT_EQ(c.repeat, 3);
}

TEST(Invoke, CallsDieWithTheirComponent) {
  eng::Engine engine;
  auto& obj = eng::GameObject::Create("c");
  auto& c = obj.AddComponent<Caller>();
  // With no delay the first call would be due at once, so a call that outlived its component would
  // show up in the frames below.
  c.InvokeRepeating(&Caller::Repeat, 0, 0.02f);
  eng::Destroy(&obj);
  for (int i = 0; i < 10; ++i) engine.Frame(0.02f);  // would crash under ASan if it ran
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST(Invoke, RepeatingCallAfterALongFrameFiresOnceAndKeepsItsRate) {
  eng::Engine engine;
  auto& c = eng::GameObject::Create("c").AddComponent<Caller>();
  c.InvokeRepeating(&Caller::Repeat, 0.05f, 0.05f);
  engine.Frame(eng::Time::kMaxFrame);  // a hitch: six periods pass in one frame
  EXPECT_EQ(c.repeat, 1) << "missed repeats are not made up in a burst";
  for (int i = 0; i < 10; ++i) engine.Frame(0.02f);  // 0.2 s more
  // Four periods fit into 0.2 s, which gives about five calls in total; the range leaves room for
  // one that lands on the edge of the last frame.
  EXPECT_GE(c.repeat, 4);
  EXPECT_LE(c.repeat, 5);
}
