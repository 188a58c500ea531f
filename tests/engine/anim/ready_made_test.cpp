// The ready-made controllers: the runner's states and lively poses, and the page widgets.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/RunnerPoses.h"
#include "engine/anim/WidgetControllers.h"
#include "engine/core/AlphaTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace {

using eng::Vec3;
using P = eng::RunnerParts;

// The smallest thing a fade can drive: a component whose alpha is a plain public field.
// FadeScreenFadesInOnEnableAndOutOnTrigger puts it beside the animator and reads the field
// directly.
class FakeImage : public eng::ComponentT<FakeImage>, public eng::AlphaTarget {
 public:
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
  float alpha = 1;
};

// Signed Euler angles in degrees (-180..180).
Vec3 Euler(const eng::Transform& t) {
  Vec3 e = eng::QuatToEuler(t.localRotation());
  // Brings angles that come back as 0..360 into the signed range, so that a test can compare
  // signs: 350 becomes -10, while 180 itself stays 180.
  for (int i = 0; i < 3; ++i)
    if (e[i] > 180) e[i] -= 360;
  return e;
}

// Degrees between a part's rotation and the given Euler angles.
float DegreesFrom(const eng::Transform& t, const Vec3& euler) {
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped. Half the angle between the two is acos of what is left: for rotations 90 degrees
  // apart the dot is about 0.707, acos gives 45 degrees, and doubling gives 90.
  float d = std::abs(glm::dot(t.localRotation(), eng::EulerToQuat(euler)));
  // Rounding can lift the dot just above 1 for equal rotations, where acos would return NaN; min
  // keeps it in range.
  return glm::degrees(2.0f * std::acos(std::min(1.0f, d)));
}

// Builds a fresh runner for each test, starting with idle set, and fails the test in TearDown if
// anything above Info was logged on the way. A test here therefore also checks that the rig and
// controller raise no warnings, without saying so itself.
class RunnerTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    // The listener is added before the rig is built, so that complaints from building it are
    // caught as well. It captures this, which is why TearDown has to remove it before the fixture
    // goes.
    warnings = eng::Log::AddListener([this](eng::LogLevel l, std::string_view line) {
      if (l != eng::LogLevel::Info) problems.emplace_back(line);
    });
    eng::Log::SetIgnoreSwitch(true);
    model = &eng::GameObject::Create("Model");
    rig = eng::BuildRunnerRig(*model);
    anim = &model->AddComponent<eng::Animator>(eng::RunnerController());
    anim->SetBool("idle", true);
  }
  void TearDown() override {
    // The log's settings are static and outlive the fixture, so the switch is put back for the
    // tests that follow.
    eng::Log::SetIgnoreSwitch(false);
    eng::Log::RemoveListener(warnings);
    // The streamed message is evaluated only when the expectation fails, so front() is not reached
    // on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
  void Run(float seconds) { RunSeconds(seconds); }
  // The result of Find is dereferenced unchecked, so the path must name a part that exists in the
  // rig.
  eng::Transform& Part(const char* path) { return *model->transform().Find(path); }

  eng::GameObject* model = nullptr;
  eng::RunnerRig rig;
  eng::Animator* anim = nullptr;
  std::vector<std::string> problems;
  int warnings = 0;
};

// Walks one animator through a chain of states. Each step changes parameters, runs for a while and
// then names the state expected. Bools stay as set from step to step, so the order matters: idle,
// cleared in step 1, stays false until step 14 sets it again.
TEST_F(RunnerTest, ParametersLeadToTheNamedStates) {
  struct Step {
    std::function<void(eng::Animator&)> act;
    float seconds;
    const char* state;
  };
  const std::vector<Step> steps = {
      {[](auto&) {}, 0.1f, "idle"},
      {[](auto& a) { a.SetBool("idle", false); }, 0.1f, "run"},
      {[](auto& a) { a.SetTrigger("jump"); }, 0.1f, "jumpUp"},
      {[](auto&) {}, 0.5f, "fall"},
      {[](auto&) {}, 0.6f, "run"},
      {[](auto& a) { a.SetTrigger("jump"); }, 0.2f, "jumpUp"},
      {[](auto& a) {
         a.SetInteger("DoubleJumpIndex", 3);
         a.SetTrigger("doubleJump");
         // Clears a jump that may still be pending, so that it cannot compete with the double jump
         // or fire after it.
         a.ResetTrigger("jump");
       },
       0.1f, "DoubleJump"},
      {[](auto&) {}, 0.6f, "fall"},
      {[](auto& a) { a.SetBool("hanging", true); }, 0.1f, "hang"},
      {[](auto& a) { a.SetBool("hanging", false); }, 0.1f, "fall"},
      {[](auto& a) { a.SetBool("climbing", true); }, 0.1f, "climb"},
      {[](auto& a) { a.SetTrigger("jump"); }, 0.1f, "climb"},  // no jumping off a ladder
      {[](auto& a) {
         // The jump set in the step before left the runner climbing. It is cleared before climbing
         // ends, because a trigger still waiting could turn the expected run into jumpUp.
         a.ResetTrigger("jump");
         a.SetBool("climbing", false);
       },
       0.1f, "run"},
      {[](auto& a) { a.SetBool("danger", true); }, 0.1f, "knockedOut"},
      {[](auto& a) {
         a.SetBool("danger", false);
         // With danger gone but idle still false the runner would have no reason to stand, so idle
         // is set in the same step.
         a.SetBool("idle", true);
       },
       0.1f, "idle"},
      {[](auto& a) { a.SetBool("win", true); }, 0.3f, "win"},
      {[](auto& a) {
         a.SetBool("win", false);
         a.SetBool("lost", true);
       },
       0.3f, "lost"},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].act(*anim);
    Run(steps[i].seconds);
    // EXPECT rather than ASSERT lets the later steps run on, but they start from wherever a failed
    // one ended, so the first failing step is the one to look at.
    EXPECT_EQ(anim->GetCurrentStateName(), steps[i].state) << "step " << i;
  }
}

TEST_F(RunnerTest, DoubleJumpIndexPicksOneOfFourTakes) {
  for (int k = 1; k <= 4; ++k) {
    // Each pass starts again from idle, so no take depends on how the one before it ended.
    anim->Play("idle");
    anim->SetInteger("DoubleJumpIndex", k);
    anim->SetTrigger("doubleJump");
    Run(0.25f);
    ASSERT_EQ(anim->GetCurrentStateName(), "DoubleJump");
    // The variant reported is the parameter's own value, counted from 1.
    EXPECT_EQ(anim->currentVariant(), k);
    // Mid-take the whole body is well turned: flips about X, the spin about Y, the wheel about Z.
    float turned = glm::degrees(glm::angle(Part(P::kHips).localRotation()));
    // glm::angle gives the total turn whatever its axis, so a single threshold serves all four
    // takes.
    EXPECT_GT(turned, 60.0f) << "take " << k;
  }
}

TEST_F(RunnerTest, RunningSwingsArmsAgainstLegs) {
  anim->SetBool("idle", false);
  // Gives the change from idle time to pass before any angles are sampled.
  Run(0.3f);
  bool opposite = true;
  float lo = 0, hi = 0;
  // Samples 40 frames, two thirds of a second, and keeps the extremes of the left leg as well as
  // the sign check.
  for (int i = 0; i < 40; ++i) {
    engine.Frame(1.0f / 60.0f);
    float leg = Euler(Part(P::kLegL)).x;
    float arm = Euler(Part(P::kArmL)).x;
    // Signs are compared only once the leg is more than 20 degrees out, since near the vertical
    // both angles are small and may cross zero on different frames. Leg 30 with arm -25 gives -750
    // and passes; leg 30 with arm 5 gives 150 and fails.
    if (std::abs(leg) > 20 && leg * arm > 0) opposite = false;
    lo = std::min(lo, leg);
    hi = std::max(hi, leg);
  }
  EXPECT_TRUE(opposite);
  EXPECT_GT(hi - lo, 60.0f);
}

TEST_F(RunnerTest, PodiumPosesReadAsWinningAndLosing) {
  anim->SetBool("win", true);
  Run(0.5f);
  EXPECT_GT(Euler(Part(P::kArmR)).z, 100.0f) << "arms up to wave";
  EXPECT_LT(Euler(Part(P::kArmL)).z, -100.0f);
  // The same animator goes straight from win to lost, so the check on the right arm below also
  // shows that nothing of the raised pose is left behind.
  anim->SetBool("win", false);
  anim->SetBool("lost", true);
  Run(0.5f);
  EXPECT_GT(Euler(Part(P::kTorso)).x, 20.0f) << "slumped forwards";
  EXPECT_GT(Euler(Part(P::kHead)).x, 25.0f) << "head hanging";
  EXPECT_LT(std::abs(Euler(Part(P::kArmR)).z), 10.0f) << "arms back down";
}

class WidgetTest : public test::EngineFixture {
 protected:
  void Run(float seconds) { RunSeconds(seconds); }
};

TEST_F(WidgetTest, FadeScreenFadesInOnEnableAndOutOnTrigger) {
  auto& screen = eng::GameObject::Create("fade");
  auto& img = screen.AddComponent<FakeImage>();
  auto& a = screen.AddComponent<eng::Animator>(eng::FadeScreenController(0.5f));
  // Switching the animator off and on restarts its fade, so the 0.25 s that follow are measured
  // from a known start.
  a.SetEnabled(false);
  a.SetEnabled(true);
  Run(0.25f);
  // Half of the 0.5 s fade has passed, so alpha should be somewhere near the middle; the wide band
  // leaves room for easing and frame rounding.
  EXPECT_GT(img.alpha, 0.3f);
  EXPECT_LT(img.alpha, 0.7f);
  Run(0.3f);
  // At 0.55 s the fade is over, and the value must be exactly 0 rather than close to it.
  EXPECT_EQ(img.alpha, 0.0f);
  a.SetTrigger("out");
  Run(0.6f);
  EXPECT_EQ(a.GetCurrentStateName(), "out");
  EXPECT_EQ(img.alpha, 1.0f);
  a.SetTrigger("in");
  Run(0.6f);
  EXPECT_EQ(img.alpha, 0.0f);
}

TEST_F(WidgetTest, ToggleKnobFollowsIsOnAndOpensInPlace) {
  auto& toggle = eng::GameObject::Create("toggle");
  auto& knob = eng::GameObject::Create("Knob", &toggle).transform();
  auto& a = toggle.AddComponent<eng::Animator>(eng::ToggleController(40));
  Run(0.1f);
  EXPECT_EQ(knob.localPosition().x, -40.0f);
  a.SetBool("isOn", true);
  Run(0.05f);
  // After 0.05 s the knob must be strictly between its two ends, which shows that a switch made
  // while the page is open slides.
  EXPECT_GT(knob.localPosition().x, -40.0f);
  EXPECT_LT(knob.localPosition().x, 40.0f);
  Run(0.3f);
  EXPECT_EQ(a.GetCurrentStateName(), "On");
  EXPECT_EQ(knob.localPosition().x, 40.0f);
  // A page that sets the switch while closed shows it in place when opened, without a slide.
  toggle.SetActive(false);
  // Set while the object is inactive, so the parameter has to survive until it is activated again.
  a.SetBool("isOn", false);
  toggle.SetActive(true);
  // A single frame is a third of the 0.05 s after which the knob was still sliding above, so
  // reaching exactly -40 here means that it was placed, not moved.
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(knob.localPosition().x, -40.0f);
}

TEST_F(WidgetTest, ChestOpensAndANewBatchClosesIt) {
  auto& box = eng::GameObject::Create("Box");
  auto& lid = eng::GameObject::Create("Lid", &box).transform();
  auto& a = box.AddComponent<eng::Animator>(eng::ChestController());
  Run(0.1f);
  a.SetBool("OpenIt", true);
  Run(1.0f);
  EXPECT_EQ(a.GetCurrentStateName(), "Open");
  // The lid is compared as a rotation, not by Euler angles, since one rotation can be written with
  // different angles.
  EXPECT_LT(DegreesFrom(lid, Vec3(eng::kChestLidOpenDegrees, 0, 0)), 0.5f);
  // Whatever the opening does to the box's scale must be undone exactly by its end.
  EXPECT_EQ(box.transform().localScale(), Vec3(1));
  // OpenIt is cleared along with setting Close; left true, it would still be asking for the open
  // state once the chest had shut.
  a.SetBool("OpenIt", false);
  a.SetTrigger("Close");
  Run(0.5f);
  EXPECT_EQ(a.GetCurrentStateName(), "Closed");
  EXPECT_LT(DegreesFrom(lid, Vec3(0)), 0.5f);
  EXPECT_FALSE(a.GetBool("Close")) << "a spare Close would shut the next opening";
  a.SetBool("OpenIt", true);
  Run(1.0f);
  EXPECT_EQ(a.GetCurrentStateName(), "Open");
}

TEST_F(WidgetTest, PopInOvershootsSettlesAndReplaysWhenReEnabled) {
  auto& star = eng::GameObject::Create("star");
  auto& a = star.AddComponent<eng::Animator>(eng::PopInController(0.4f));
  float peak = 0;
  for (int pass = 0; pass < 2; ++pass) {
    // Reset for each pass, or the second would succeed on the peak of the first.
    peak = 0;
    // 30 frames are 0.5 s, enough to see the whole 0.4 s pop and its rest at exactly 1.
    for (int i = 0; i < 30; ++i) {
      engine.Frame(1.0f / 60.0f);
      peak = std::max(peak, star.transform().localScale().x);
    }
    EXPECT_GT(peak, 1.2f);
    EXPECT_EQ(star.transform().localScale(), Vec3(1));
    a.SetEnabled(false);
    // After the first pass this starts the pop again, and the second pass then demands the same
    // overshoot and rest.
    a.SetEnabled(true);
  }
}

TEST_F(WidgetTest, PunchInSlamsInFromLargeDipsAndSettlesAtOne) {
  auto& number = eng::GameObject::Create("number");
  number.AddComponent<eng::Animator>(eng::PunchInController(0.45f, 1.8f));
  engine.Frame(1.0f / 60.0f);
  EXPECT_GT(number.transform().localScale().x, 1.5f) << "starts big";
  // Begins above any scale expected here, so that the first sample replaces it.
  float lowest = 10;
  // 40 more frames, about 0.67 s, run past the end of the 0.45 s punch, so the last check sees the
  // settled scale.
  for (int i = 0; i < 40; ++i) {
    engine.Frame(1.0f / 60.0f);
    lowest = std::min(lowest, number.transform().localScale().x);
  }
  EXPECT_LT(lowest, 0.95f) << "dips below its size";
  EXPECT_EQ(number.transform().localScale(), Vec3(1));
}

}  // namespace
