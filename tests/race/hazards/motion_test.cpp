// The tweened props: ping-pong bounds and axes, and the pulse that a dead button never gets.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "race/hazards/PingPongMove.h"
#include "race/hazards/ScaleTween.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
// Rounds to whole frames: 0.45 s is 27 frames and 1.1 s is 66.
void RunFor(eng::Engine& engine, float seconds) {
  const int frames = static_cast<int>(seconds / kFrame + 0.5f);
  for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
}
}  // namespace

TEST(PingPongMove, SideSwingStaysBetweenItsStartAndThreeUnitsAlongX) {
  eng::Engine engine;
  auto& obj = eng::GameObject::Create("Slider");
  obj.transform().SetPosition({-1, 0.5f, 7});
  auto& m = obj.AddComponent<race::PingPongMove>();
  m._dir = race::direction::side;
  // The value is a distance from the starting place, not a coordinate: from x = -1 the far end is
  // -1 + 3 = 2.
  m.endPosVal = 3;
  m.duration = 1;
  // The limits start far outside the range, so the first frame's position replaces both.
  float lo = 1e9f, hi = -1e9f;
  // 240 frames are 4 s. With 1 s for each way, that covers two trips out and back, so both ends
  // are reached and an overshoot at either would show.
  for (int i = 0; i < 240; ++i) {
    engine.Frame(kFrame);
    const glm::vec3 p = obj.transform().position();
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    EXPECT_FLOAT_EQ(p.z, 7.0f);
  }
  EXPECT_GE(lo, -1.0f - 1e-4f);
  EXPECT_LE(hi, 2.0f + 1e-4f);
  EXPECT_LT(lo, -0.99f);  // back at the start ...
  EXPECT_GT(hi, 1.99f);   // ... and out at the far end, again and again
}

TEST(PingPongMove, ForwardUsesWorldZAfterItsDelayAndBackStandsStill) {
  eng::Engine engine;
  auto& fwd = eng::GameObject::Create("Forward");
  // Turned by 90 degrees, the object's own forward points along +x. Movement in z with x staying
  // at 0 therefore shows that the world axis is used.
  fwd.transform().SetEulerAngles({0, 90, 0});  // its own facing does not matter
  auto& f = fwd.AddComponent<race::PingPongMove>();
  f._dir = race::direction::forward;
  f.endPosVal = 2;
  f.duration = 1;
  f._delay = 0.5f;
  auto& back = eng::GameObject::Create("Back");
  auto& b = back.AddComponent<race::PingPongMove>();
  b._dir = race::direction::back;
  b.endPosVal = 2;
  // 0.45 s ends just before the 0.5 s delay. The next 1.1 s lead to 1.55 s, which is 0.05 s after
  // the 1 s trip has reached z = 2, so the position is still within 0.05 of the far end.
  RunFor(engine, 0.45f);
  EXPECT_FLOAT_EQ(fwd.transform().position().z, 0.0f);
  RunFor(engine, 1.1f);
  EXPECT_NEAR(fwd.transform().position().z, 2.0f, 0.05f);
  EXPECT_NEAR(fwd.transform().position().x, 0.0f, 1e-5f);
  // An exact comparison, because this object must not move at all, even though it was given a
  // distance.
  EXPECT_EQ(back.transform().position(), glm::vec3(0.0f));
}

TEST(ScaleTween, PulsesButNeverOnAButtonThatWasNotInteractableAtStart) {
  eng::Engine engine;
  auto& live = eng::GameObject::Create("Live");
  live.AddComponent<eng::ui::Button>();
  live.AddComponent<race::ScaleTween>();
  auto& dead = eng::GameObject::Create("Dead");
  dead.AddComponent<eng::ui::Button>().SetInteractable(false);
  dead.AddComponent<race::ScaleTween>();
  // This first frame lets both tweens start while the dead button is still not interactable.
  // Enabling the button before it would test a different case.
  engine.Frame(kFrame);
  dead.GetComponent<eng::ui::Button>()->SetInteractable(true);  // too late to pulse
  float liveMax = 0;
  // 150 frames are 2.5 s, long enough to pass the peak of 1.2. The largest scale is kept because
  // the last frame alone need not show the peak.
  for (int i = 0; i < 150; ++i) {
    engine.Frame(kFrame);
    liveMax = std::max(liveMax, live.transform().localScale().x);
    EXPECT_LE(live.transform().localScale().x, 1.2f + 1e-4f);
    EXPECT_EQ(dead.transform().localScale(), glm::vec3(1.0f));
  }
  EXPECT_GT(liveMax, 1.19f);
  EXPECT_LT(live.transform().localScale().x, 1.2f);  // on its way back: it yoyos
}
