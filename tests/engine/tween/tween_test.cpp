// Tweens: delays, easing ends, loops, kill and kill-by-target, time scale, value callbacks,
// punches, from- and relative modes.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "support/EngineFixture.h"

namespace {

using eng::Ease;
using eng::Tween;
using eng::Vec3;

// Drives tweens the way game code would: they are started through the static Tween calls, the
// engine is stepped in frames of 1/60 s, and transforms, alpha or captured variables are then
// compared with expected values. Values move as frames run, except that From() and Kill(true) act
// at once. FakeImage gives fades a component whose alpha is a plain field the tests can read.
// Where a tween ends, the comparison is exact apart from the rotated angle, since it has to finish
// on its target and not merely near it.
class FakeImage : public eng::ComponentT<FakeImage>, public eng::AlphaTarget {
 public:
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
  float alpha = 1;
};

class TweenTest : public test::EngineFixture {
 protected:
  void SetUp() override { engine.AddSystem<eng::TweenSystem>(); }
  // TearDown runs even when a failed ASSERT ends a test early, so a time scale of 0 cannot carry
  // over into the next test.
  void TearDown() override { eng::Time::SetTimeScale(1); }
  // Whole frames of 1/60 s.
  void Run(float seconds) { RunSeconds(seconds); }
  eng::Transform& Make(const char* name) { return eng::GameObject::Create(name).transform(); }
};

TEST_F(TweenTest, DelayHoldsTheStartThenLandsExactlyOnTime) {
  auto& t = Make("a");
  int starts = 0;
  bool done = false;
  // Delay and duration add up to 0.5 + 1.0 = 1.5 s, the sum of the three runs below. The first run
  // stops just inside the delay, the second half way through the move.
  Tween::Move(t, Vec3(10, 0, 0), 1.0f).SetDelay(0.5f).OnStart([&] { ++starts; }).OnComplete([&] {
    done = true;
  });
  Run(0.45f);
  EXPECT_EQ(t.position(), Vec3(0));
  EXPECT_EQ(starts, 0);
  Run(0.55f);
  EXPECT_GT(t.position().x, 0.0f);
  EXPECT_LT(t.position().x, 10.0f);
  EXPECT_FALSE(done);
  Run(0.5f);
  EXPECT_EQ(t.position(), Vec3(10, 0, 0));
  EXPECT_TRUE(done);
  EXPECT_EQ(starts, 1);
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Spring is the upper bound of this loop, so an ease added after it in the enum would go
  // untested here and in the landing test below.
  for (int i = 0; i <= static_cast<int>(Ease::Spring); ++i) {
    auto e = static_cast<Ease>(i);
    SCOPED_TRACE(eng::EaseName(e));
    EXPECT_EQ(eng::EaseValue(e, 0.0f), 0.0f);
    EXPECT_EQ(eng::EaseValue(e, 1.0f), 1.0f);
    EXPECT_EQ(eng::EaseFromName(eng::EaseName(e)), e);
  }
  EXPECT_FLOAT_EQ(eng::EaseValue(Ease::Linear, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(eng::EaseValue(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(eng::EaseValue(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_LT(eng::EaseValue(Ease::InBack, 0.2f), 0.0f);   // draws back first
  EXPECT_GT(eng::EaseValue(Ease::OutBack, 0.8f), 1.0f);  // overshoots
  EXPECT_GT(eng::EaseValue(Ease::Spring, 0.6f), 1.0f);
  EXPECT_EQ(eng::EaseFromName("out-back"), Ease::OutBack);
  EXPECT_EQ(eng::EaseFromName("inOutQuart"), Ease::InOutQuart);
  EXPECT_FALSE(eng::EaseFromName("wobble").has_value());
}

TEST_F(TweenTest, EveryEaseLandsTheTweenOnItsTarget) {
  std::vector<eng::Transform*> ts;
  for (int i = 0; i <= static_cast<int>(Ease::Spring); ++i) {
    ts.push_back(&Make("e"));
    // These targets have no exact float form, so computing start + (end - start) * 1 could miss
    // them by a rounding error. The exact comparison below needs the end value itself to be
    // written.
    Tween::Scale(*ts.back(), Vec3(0.3f, 2.7f, 1.1f), 0.7f).SetEase(static_cast<Ease>(i));
  }
  Run(0.7f);
  for (auto* t : ts) EXPECT_EQ(t->localScale(), Vec3(0.3f, 2.7f, 1.1f));
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
  auto& t = Make("a");
  int steps = 0;
  bool done = false;
  // The duration is per loop: one second from 1 up to 2, then one second back. At 1.5 s the linear
  // way back is half done, which gives 1.5.
  Tween::Scale(t, 2.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetLoops(2, eng::LoopType::Yoyo)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { done = true; });
  Run(1.0f);
  EXPECT_NEAR(t.localScale().x, 2.0f, 1e-4f);
  Run(0.5f);
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-3f);
  Run(0.5f);
  EXPECT_EQ(t.localScale(), Vec3(1));
  EXPECT_TRUE(done);
  EXPECT_EQ(steps, 2);

  // Forever: still swinging between the two ends long after.
  auto& forever = Make("b");
  auto h = Tween::MoveX(forever, 3.0f, 0.5f).SetLoops(-1, eng::LoopType::Yoyo);
  // Both start outside the range 0 to 3, so the first frame replaces them. The 600 frames are 10
  // s, or twenty legs of 0.5 s.
  float lo = 10, hi = -10;
  for (int i = 0; i < 600; ++i) {
    engine.Frame(1.0f / 60.0f);
    lo = std::min(lo, forever.position().x);
    hi = std::max(hi, forever.position().x);
  }
  EXPECT_TRUE(h.IsActive());
  EXPECT_LT(lo, 0.05f);
  EXPECT_GT(hi, 2.95f);
  EXPECT_LE(hi, 3.0f);
}

TEST_F(TweenTest, RestartLoopsJumpBackToTheStart) {
  auto& t = Make("a");
  Tween::MoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3);
  // Half way through the second pass: 4 * 0.5 = 2. The remaining 1.5 s complete the third pass,
  // which must stay at 4 and not jump back once more.
  Run(1.5f);
  EXPECT_NEAR(t.position().x, 2.0f, 1e-3f);
  Run(1.5f);
  EXPECT_EQ(t.position().x, 4.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
  auto& a = Make("a");
  auto& b = Make("b");
  int completions = 0;
  auto ha = Tween::MoveX(a, 10.0f, 1.0f).OnComplete([&] { ++completions; });
  auto hb = Tween::MoveX(b, 10.0f, 1.0f).OnComplete([&] { ++completions; });
  Run(0.5f);
  float stopped = a.position().x;
  ha.Kill();
  // Kill(true) moves b to its end and calls OnComplete before it returns, with no frame in
  // between. The plain Kill above does neither, so completions is 1.
  hb.Kill(true);
  EXPECT_EQ(b.position().x, 10.0f);
  EXPECT_EQ(completions, 1);
  Run(1.0f);
  EXPECT_EQ(a.position().x, stopped);
  EXPECT_FALSE(ha.IsActive());
  ha.SetDelay(3).Kill();  // harmless on a dead handle
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweens) {
  auto& obj = eng::GameObject::Create("page");
  auto& img = obj.AddComponent<FakeImage>();
  auto& other = Make("other");
  Tween::Scale(obj.transform(), 2.0f, 1.0f);
  Tween::Fade(img, 0.0f, 1.0f);
  Tween::Value(0, 1, 1, [](float) {}).SetTarget(img);
  Tween::Scale(other, 2.0f, 1.0f);
  // Counting by object includes its transform and its components: the scale, the fade and the
  // value tween tied to img. Counting by component finds only the last two.
  EXPECT_EQ(Tween::CountOf(obj), 3);
  EXPECT_EQ(Tween::CountOf(img), 2);
  EXPECT_EQ(Tween::Kill(img), 2);
  EXPECT_EQ(Tween::CountOf(obj), 1);
  EXPECT_EQ(Tween::Kill(obj), 1);
  Run(1.0f);
  // No frame ran between creating and killing these tweens, so alpha and scale must still hold
  // their initial values.
  EXPECT_EQ(img.alpha, 1.0f);
  EXPECT_EQ(obj.transform().localScale(), Vec3(1));
  EXPECT_EQ(other.localScale(), Vec3(2));
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
  auto& obj = eng::GameObject::Create("coin");
  auto& img = obj.AddComponent<FakeImage>();
  bool called = false;
  auto h = Tween::Fade(img, 0.0f, 1.0f).OnComplete([&] { called = true; });
  // Still waiting out its delay when the object is destroyed at 0.25 s, so even one call would
  // mean that a delayed tween outlived its target.
  Tween::Value(0, 1, 1, [&](float) { called = true; }).SetTarget(obj).SetDelay(0.5f);
  Tween::Move(obj.transform(), Vec3(5), 1).OnUpdate([&] { called = called || !obj.Alive(); });
  Run(0.25f);
  eng::Destroy(&obj);
  Run(1.5f);
  EXPECT_FALSE(called);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(engine.GetSystem<eng::TweenSystem>()->ActiveCount(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweens) {
  auto& t = Make("a");
  auto& real = Make("b");
  Tween::MoveX(t, 10.0f, 1.0f);
  Tween::MoveX(real, 10.0f, 1.0f).SetUnscaled();
  Run(0.25f);
  float at = t.position().x;
  eng::Time::SetTimeScale(0);
  // Frames keep running here, but scaled time stands still. The unscaled tween needs 0.75 s more
  // and finishes; the other resumes later with its 0.25 s of progress kept.
  Run(2.0f);
  EXPECT_EQ(t.position().x, at);
  EXPECT_EQ(real.position().x, 10.0f);
  eng::Time::SetTimeScale(1);
  Run(1.0f);
  EXPECT_EQ(t.position().x, 10.0f);
}

TEST_F(TweenTest, ValueTweensStepWholeNumbersAndEndExactlyOnTheTarget) {
  std::vector<int> seen;
  Tween::ValueInt(0, 1234, 2.0f, [&](int v) { seen.push_back(v); }).SetDelay(0.5f);
  Run(0.45f);
  EXPECT_TRUE(seen.empty());
  // Now 1.5 s in, less the 0.5 s delay, is half of the 2 s duration. The usual out-expo formula
  // gives 1 - 2^-5, about 0.97, so roughly 1195 against the limit of 1110.6.
  Run(1.05f);
  ASSERT_FALSE(seen.empty());
  EXPECT_GT(seen.back(), 1234 * 0.9);  // out-expo by default: most of the way at half time
  Run(1.5f);
  EXPECT_EQ(seen.back(), 1234);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  size_t calls = seen.size();
  Run(0.5f);
  EXPECT_EQ(seen.size(), calls);  // no calls after the end

  float last = -1;
  // An elastic curve swings around its end value, so the last call has to deliver 0.3 itself and
  // not a sample of the curve.
  Tween::Value(0.1f, 0.3f, 0.4f, [&](float v) { last = v; }).SetEase(Ease::InOutElastic);
  Run(0.5f);
  EXPECT_EQ(last, 0.3f);
}

TEST_F(TweenTest, PunchSwingsOutAndReturnsExactlyToTheStart) {
  auto& star = Make("star");
  star.SetLocalScale(Vec3(1.5f));
  // The punch is added to the current scale, so the peak can approach 1.5 + 3 = 4.5. Even with
  // From() the star has to end at its own 1.5.
  Tween::PunchScale(star, Vec3(3), 0.5f, 1, 2).From();
  float peak = 0;
  for (int i = 0; i < 30; ++i) {
    engine.Frame(1.0f / 60.0f);
    peak = std::max(peak, star.localScale().x);
  }
  EXPECT_GT(peak, 3.5f);
  EXPECT_EQ(star.localScale(), Vec3(1.5f));

  auto& shaker = Make("shaker");
  Tween::PunchPosition(shaker, Vec3(0, 1, 0), 1.0f, 10, 1);
  float low = 0;
  for (int i = 0; i < 60; ++i) {
    engine.Frame(1.0f / 60.0f);
    low = std::min(low, shaker.localPosition().y);
  }
  EXPECT_LT(low, -0.3f);  // vibrates back past the start
  EXPECT_EQ(shaker.localPosition(), Vec3(0));
}

TEST_F(TweenTest, FromModeJumpsNowAndComesBack) {
  auto& popup = Make("PopUp");
  Tween::LocalMoveY(popup, 1000.0f, 0.4f).SetEase(Ease::Spring).From();
  // Checked before any frame has run: From() itself puts the popup at the given value, and the
  // tween then leads back to where it was.
  EXPECT_EQ(popup.localPosition(), Vec3(0, 1000, 0));
  Run(0.4f);
  EXPECT_EQ(popup.localPosition(), Vec3(0));
}

TEST_F(TweenTest, RelativeAndRotationTweens) {
  auto& t = Make("a");
  t.SetPosition(Vec3(2, 1, 0));
  Tween::Move(t, Vec3(1, 0, -1), 0.5f).SetRelative();
  auto& r = Make("r");
  r.SetLocalEulerAngles(Vec3(0, 170, 0));
  Tween::LocalRotate(r, Vec3(0, -170, 0), 0.5f).SetEase(Ease::Linear);
  // Two frames are at most 1/15 of the 0.5 s, or about 1.3 of the 20 degrees. The long way round
  // would already have dropped below 170.
  engine.Frame(1.0f / 60.0f);
  engine.Frame(1.0f / 60.0f);
  // The short way from 170 to -170 (read back as 190) passes through 180, not through 0.
  EXPECT_GT(r.localEulerAngles().y, 170.0f);
  EXPECT_LT(r.localEulerAngles().y, 190.0f);
  Run(0.5f);
  EXPECT_EQ(t.position(), Vec3(3, 1, -1));
  EXPECT_NEAR(r.localEulerAngles().y, 190.0f, 0.01f);
}

TEST_F(TweenTest, GetterSetterTweensAndChainingFromCallbacks) {
  eng::Vec2 anchored(0, 0);
  int chained = 0;
  Tween::To([&] { return anchored; }, [&](const eng::Vec2& v) { anchored = v; },
            eng::Vec2(100, -50), 0.3f)
      .OnComplete([&] { Tween::Value(0, 1, 0.1f, [&](float) {}).OnComplete([&] { ++chained; }); });
  Run(0.5f);
  EXPECT_EQ(anchored, eng::Vec2(100, -50));
  EXPECT_EQ(chained, 1);
}

// Uses a bare engine because the fixture's SetUp already adds the TweenSystem, which would hide
// whether the first tween does so.
TEST(TweenSystemTest, FirstTweenAddsTheSystemAndSceneUnloadEndsUntargetedTweens) {
  eng::Engine engine;
  engine.RegisterScene("Next", 1, [](eng::Scene&) {});
  ASSERT_EQ(engine.GetSystem<eng::TweenSystem>(), nullptr);
  int calls = 0;
  auto loose = Tween::Value(0, 1, 5, [&](float) { ++calls; });
  ASSERT_NE(engine.GetSystem<eng::TweenSystem>(), nullptr);
  engine.Frame(1.0f / 60.0f);
  engine.Frame(1.0f / 60.0f);
  EXPECT_GT(calls, 0);
  engine.LoadScene("Next");
  engine.Frame(1.0f / 60.0f);
  // Only three frames of a 5 s tween have passed, so it is the scene change that ended it.
  EXPECT_FALSE(loose.IsActive());
}

}  // namespace
