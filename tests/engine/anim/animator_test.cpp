// The animator state machine: triggers, bools, any-state, exit times, state names, parameters,
// and the poses its clips write onto the object's parts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/AlphaTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace {

using eng::AnimatorController;
using eng::AnimClip;
using eng::Vec3;

class FakeImage : public eng::ComponentT<FakeImage>, public eng::AlphaTarget {
 public:
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
  float alpha = 1;
};

// idle <-> run by the bool "idle"; "jump" from anywhere to jumpUp (0.5 s) which leaves by exit
// time; "danger" from any state to knockedOut. The part "Arm" swings while running.
std::shared_ptr<AnimatorController> Small() {
  auto c = std::make_shared<AnimatorController>("small");
  c->AddBool("idle", true);
  c->AddTrigger("jump");
  c->AddBool("danger");
  c->AddInt("pick", 1);
  c->AddFloat("speed");
  c->AddState("idle", AnimClip(1, true).Rotation("Arm", {{0, Vec3(0)}}));
  c->AddState("run", AnimClip(0.5f, true)
                         .Rotation("Arm", {{0, Vec3(-40, 0, 0)},
                                           {0.25f, Vec3(40, 0, 0)},
                                           {0.5f, Vec3(-40, 0, 0)}}));
  c->AddState("jumpUp",
              AnimClip(0.5f, false).Position("Body", {{0, Vec3(0)}, {0.5f, Vec3(0, 1, 0)}}));
  c->AddState("knockedOut", AnimClip(1, false).Active("Stars", {{0, true}}));
  c->AddState("fast", AnimClip(1, true));
  c->AddAnyStateTransition("knockedOut").When("danger").Duration(0);
  c->AddAnyStateTransition("jumpUp").When("jump").WhenNot("danger").AllowSelf().Duration(0);
  c->AddTransition("idle", "run").WhenNot("idle").Duration(0.2f);
  c->AddTransition("run", "idle").When("idle").Duration(0.2f);
  c->AddTransition("run", "fast").WhenGreater("speed", 5).WhenEquals("pick", 2).Duration(0);
  c->AddTransition("jumpUp", "idle").ExitTime(1).Duration(0);
  c->AddTransition("knockedOut", "idle").WhenNot("danger").Duration(0);
  return c;
}

class AnimatorTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    root = &eng::GameObject::Create("runner");
    arm = &eng::GameObject::Create("Arm", root).transform();
    body = &eng::GameObject::Create("Body", root).transform();
    stars = &eng::GameObject::Create("Stars", root);
    stars->SetActive(false);
    anim = &root->AddComponent<eng::Animator>(Small());
  }
  void TearDown() override { eng::Time::SetTimeScale(1); }
  void Run(float seconds) { RunSeconds(seconds); }
  eng::GameObject* root = nullptr;
  eng::Transform* arm = nullptr;
  eng::Transform* body = nullptr;
  eng::GameObject* stars = nullptr;
  eng::Animator* anim = nullptr;
};

TEST_F(AnimatorTest, BoolAndTriggerTransitionsChangeTheStateName) {
  Run(0.1f);
  EXPECT_EQ(anim->GetCurrentStateName(), "idle");
  anim->SetBool("idle", false);
  Run(1.0f / 60);
  EXPECT_TRUE(anim->IsInState("run"));
  anim->SetTrigger("jump");
  EXPECT_TRUE(anim->GetBool("jump"));
  Run(1.0f / 60);
  EXPECT_EQ(anim->GetCurrentStateName(), "jumpUp");
  EXPECT_FALSE(anim->GetBool("jump")) << "a transition uses its trigger up";
  // Exit time: jumpUp lasts 0.5 s and only then goes back.
  Run(0.4f);
  EXPECT_EQ(anim->GetCurrentStateName(), "jumpUp");
  EXPECT_NEAR(anim->normalizedTime(), 0.8f, 0.05f);
  anim->SetBool("idle", true);
  Run(0.15f);
  EXPECT_EQ(anim->GetCurrentStateName(), "idle");
}

TEST_F(AnimatorTest, AnyStateTransitionsWinAndDoNotRestartThemselves) {
  anim->SetBool("idle", false);
  Run(0.1f);
  anim->SetBool("danger", true);
  anim->SetTrigger("jump");
  Run(1.0f / 60);
  EXPECT_EQ(anim->GetCurrentStateName(), "knockedOut");
  Run(0.5f);
  EXPECT_EQ(anim->GetCurrentStateName(), "knockedOut");
  EXPECT_GT(anim->normalizedTime(), 0.45f) << "knockedOut must not restart while danger holds";
  EXPECT_TRUE(anim->GetBool("jump")) << "the blocked jump keeps its trigger";
  anim->ResetTrigger("jump");
  anim->SetBool("danger", false);
  Run(1.0f / 60);
  EXPECT_EQ(anim->GetCurrentStateName(), "idle");
}

TEST_F(AnimatorTest, NumericConditionsNeedEveryConditionToHold) {
  anim->SetBool("idle", false);
  anim->SetFloat("speed", 6);
  Run(0.1f);
  EXPECT_EQ(anim->GetCurrentStateName(), "run");  // pick is still 1
  anim->SetInteger("pick", 2);
  Run(1.0f / 60);
  EXPECT_EQ(anim->GetCurrentStateName(), "fast");
  EXPECT_EQ(anim->GetInteger("pick"), 2);
  EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 6);
}

// Between changes the state machine may rest, but nothing it waits for is missed: an exit time
// reached after frames of nothing, a copy's exit time, a parameter set in a state that ignores
// it and read by the state after, a change undone before the next frame.
TEST_F(AnimatorTest, TransitionsFireOnTheFrameTheyWouldAfterIdleFrames) {
  auto& copy = eng::Instantiate(*root);
  auto* copyAnim = copy.GetComponent<eng::Animator>();
  ASSERT_NE(copyAnim, nullptr);
  anim->SetBool("idle", false);
  anim->SetInteger("pick", 2);
  Run(0.1f);
  ASSERT_EQ(anim->GetCurrentStateName(), "run");
  anim->SetTrigger("jump");
  copyAnim->SetTrigger("jump");
  Run(1.0f / 60);
  ASSERT_EQ(anim->GetCurrentStateName(), "jumpUp");
  ASSERT_EQ(copyAnim->GetCurrentStateName(), "jumpUp");
  anim->SetFloat("speed", 6);  // only run's way to fast reads it
  Run(0.4f);
  EXPECT_EQ(anim->GetCurrentStateName(), "jumpUp");
  // Exit time, then idle -> run (idle is false), then run -> fast on the speed set in the air.
  Run(0.2f);
  EXPECT_EQ(copyAnim->GetCurrentStateName(), "idle") << "the copy leaves by its exit time";
  EXPECT_EQ(anim->GetCurrentStateName(), "fast");

  anim->Play("run");  // fast's conditions still hold
  Run(1.0f / 60);
  EXPECT_EQ(anim->GetCurrentStateName(), "fast");
  anim->SetFloat("speed", 0);
  anim->Play("run");
  Run(0.2f);
  ASSERT_EQ(anim->GetCurrentStateName(), "run");
  anim->SetBool("idle", true);
  anim->SetBool("idle", false);  // undone before any frame saw it
  Run(0.2f);
  EXPECT_EQ(anim->GetCurrentStateName(), "run");
  anim->SetFloat("speed", 5.5f);
  Run(1.0f / 60);
  EXPECT_EQ(anim->GetCurrentStateName(), "fast");
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
  std::vector<std::string> warnings;
  int id = eng::Log::AddListener([&](eng::LogLevel l, std::string_view line) {
    if (l == eng::LogLevel::Warning) warnings.emplace_back(line);
  });
  eng::Log::SetIgnoreSwitch(true);
  anim->SetBool("flying", true);
  anim->SetInteger("idle", 3);
  EXPECT_FALSE(anim->GetBool("flying"));
  EXPECT_TRUE(anim->GetBool("idle"));
  eng::Log::SetIgnoreSwitch(false);
  eng::Log::RemoveListener(id);
  ASSERT_GE(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("flying"), std::string::npos);
  EXPECT_NE(warnings[1].find("idle"), std::string::npos);
}

TEST_F(AnimatorTest, ClipsPoseThePartsAndBlendBetweenStates) {
  Run(0.1f);
  EXPECT_EQ(arm->localRotation(), eng::Quat(1, 0, 0, 0));
  anim->SetBool("idle", false);
  Run(0.1f);  // half-way through the 0.2 s blend from idle
  EXPECT_TRUE(anim->IsInTransition());
  float blended = glm::degrees(glm::angle(arm->localRotation()));
  EXPECT_GT(blended, 1.0f);
  EXPECT_LT(blended, 30.0f);
  // Running swings the arm both ways.
  float lo = 0, hi = 0;
  for (int i = 0; i < 60; ++i) {
    engine.Frame(1.0f / 60.0f);
    float x = eng::QuatToEuler(arm->localRotation()).x;
    if (x > 180) x -= 360;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_LT(lo, -35.0f);
  EXPECT_GT(hi, 35.0f);
  // A part the next state leaves alone goes back to its rest pose; on/off tracks switch parts.
  anim->SetTrigger("jump");
  Run(0.25f);
  EXPECT_NEAR(body->localPosition().y, 0.5f, 0.05f);
  anim->SetBool("danger", true);
  Run(0.1f);
  EXPECT_TRUE(stars->activeSelf());
  EXPECT_EQ(body->localPosition(), Vec3(0));
}

// With nothing drawing the frames (a headless run), parts that only meshes hang on keep still;
// states, on/off tracks and parts something else sits on (here a component with an alpha)
// animate as before, and once drawn again the still parts take up their pose.
TEST_F(AnimatorTest, WithoutAPictureOnlyPartsThatNothingButMeshesHangOnKeepStill) {
  body->gameObject().AddComponent<FakeImage>();
  engine.SetRendering(false);
  anim->SetBool("idle", false);
  Run(0.35f);  // the blend to run and a quarter swing
  EXPECT_EQ(anim->GetCurrentStateName(), "run");
  EXPECT_EQ(arm->localRotation(), eng::Quat(1, 0, 0, 0));
  engine.SetRendering(true);
  Run(0.1f);
  EXPECT_GT(glm::degrees(glm::angle(arm->localRotation())), 5.0f);

  engine.SetRendering(false);
  anim->SetTrigger("jump");
  Run(0.25f);
  EXPECT_NEAR(body->localPosition().y, 0.5f, 0.05f);
  anim->SetBool("danger", true);
  Run(0.1f);
  EXPECT_EQ(anim->GetCurrentStateName(), "knockedOut");
  EXPECT_TRUE(stars->activeSelf());
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesTheAnimator) {
  anim->SetTrigger("jump");
  Run(0.2f);
  float t = anim->normalizedTime();
  eng::Time::SetTimeScale(0);
  Run(1.0f);
  EXPECT_EQ(anim->normalizedTime(), t);
  EXPECT_EQ(anim->GetCurrentStateName(), "jumpUp");
}

TEST_F(AnimatorTest, ReEnablingRestartsTheDefaultStateAndKeepsParameters) {
  anim->SetBool("idle", false);
  Run(0.5f);
  EXPECT_EQ(anim->GetCurrentStateName(), "run");
  anim->SetEnabled(false);
  Run(0.5f);
  EXPECT_EQ(eng::AnimatorSystem::EnabledCount(), 0u);
  anim->SetBool("idle", true);
  anim->SetEnabled(true);
  EXPECT_EQ(anim->GetCurrentStateName(), "idle");
  EXPECT_LT(anim->normalizedTime(), 0.01f);
  EXPECT_TRUE(anim->GetBool("idle"));
  anim->Play("jumpUp", 0.5f);
  EXPECT_EQ(anim->GetCurrentStateName(), "jumpUp");
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, CopiesAnimateTheirOwnParts) {
  anim->SetBool("idle", false);
  auto& copy = eng::Instantiate(*root);
  auto* copyAnim = copy.GetComponent<eng::Animator>();
  ASSERT_NE(copyAnim, nullptr);
  EXPECT_FALSE(copyAnim->GetBool("idle"));
  copyAnim->SetBool("danger", true);
  Run(0.1f);
  EXPECT_TRUE(copy.FindChild("Stars")->activeSelf());
  EXPECT_FALSE(stars->activeSelf());
  EXPECT_EQ(anim->GetCurrentStateName(), "run");
}

TEST(AnimatorJson, LoadsAControllerThatBehavesLikeOneBuiltInCode) {
  const char* text = R"({
    "name": "fade", "defaultState": "hidden",
    "parameters": [ {"name": "show", "type": "bool", "default": false},
                    {"name": "blink", "type": "trigger"} ],
    "states": [
      {"name": "hidden", "duration": 0.2, "loop": false,
       "tracks": [ {"path": "", "property": "alpha", "interp": "linear",
                    "keys": [ {"t": 0, "v": 0} ]} ]},
      {"name": "shown", "duration": 0.2, "loop": false,
       "tracks": [ {"path": "", "property": "alpha", "interp": "linear",
                    "keys": [ {"t": 0, "v": 0}, {"t": 0.2, "v": 1} ]} ]}
    ],
    "transitions": [
      {"from": "hidden", "to": "shown", "duration": 0,
       "conditions": [ {"parameter": "show", "op": "true"} ]},
      {"from": "*", "to": "hidden", "duration": 0,
       "conditions": [ {"parameter": "blink", "op": "true"} ]}
    ]})";
  std::string error;
  auto c = AnimatorController::FromJson(text, &error);
  ASSERT_TRUE(c) << error;
  eng::Engine engine;
  auto& obj = eng::GameObject::Create("fade");
  auto& img = obj.AddComponent<FakeImage>();
  auto& a = obj.AddComponent<eng::Animator>(c);
  a.SetBool("show", true);
  for (int i = 0; i < 20; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(a.GetCurrentStateName(), "shown");
  EXPECT_EQ(img.alpha, 1.0f);
  a.SetTrigger("blink");
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(a.GetCurrentStateName(), "hidden");

  for (const char* bad :
       {"{", R"({"states": []})",
        R"({"states": [{"name": "a", "tracks": [{"property": "colour", "keys": []}]}]})",
        R"({"parameters": [{"name": "x", "type": "vector"}], "states": [{"name": "a"}]})"}) {
    error.clear();
    eng::Log::SetEnabled(false);
    EXPECT_FALSE(AnimatorController::FromJson(bad, &error)) << bad;
    eng::Log::SetEnabled(true);
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
