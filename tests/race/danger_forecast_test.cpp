// The scripted players' reading of moving dangers: a turning arm is seen coming before it is in
// the way, one that turns away is not, and dangers that stand still count only when asked for.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "race/DangerForecast.h"
#include "race/Layers.h"
#include "race/hazards/Rotator.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class DangerForecastTest : public test::EngineFixture {
 protected:
  // An arm 3 long turning about a post at x = 2, beside a runner standing at the origin; it
  // starts pointing away (+x) and turns `degreesPerSecond` about +y.
  eng::GameObject& Sweeper(float degreesPerSecond) {
    layout = &eng::GameObject::Create("Layout");
    eng::GameObject& arm = eng::GameObject::Create("Arm", layout);
    arm.transform().SetLocalPosition({2, 0.45f, 0});
    arm.AddComponent<race::Rotator>().rotationSpeed = degreesPerSecond / 50.0f;
    eng::GameObject& bar = eng::GameObject::Create("Sweeper Bar", &arm);
    bar.SetLayer(race::kDangerLayer);
    bar.transform().SetLocalPosition({1.5f, 0, 0});
    bar.AddComponent<eng::BoxCollider>().SetSize({3, 0.2f, 0.2f});
    return *layout;
  }
  void Watch(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.Frame(kFrame);
      forecast.Observe(layout, {0, 0.25f, 0}, 8, kFrame);
    }
  }
  static race::DangerForecast::Path Standing(float seconds, glm::vec3 feet = {0, 0, 0}) {
    return race::DangerForecast::Path(static_cast<std::size_t>(seconds / kFrame), feet);
  }

  eng::GameObject* layout = nullptr;
  race::DangerForecast forecast;
};

TEST_F(DangerForecastTest, AnArmTurningTowardsTheRunnerIsSeenComingAndOneTurningAwayIsNot) {
  struct Case {
    float degreesPerSecond;
    float firstHitMin, firstHitMax;  // seconds from now; < 0: never within the look
    bool missedRunningOn;            // a runner running on along +z gets past it
  } cases[] = {
      // from +x through -z to -x: over the runner after about 170 of its 180 degrees
      {150, 1.0f, 1.2f, true},
      {300, 0.5f, 0.6f, false},  // fast enough to come round onto +z as the runner gets there
      // the other way round it comes from +z, across the runner's way
      {-150, 1.0f, 1.2f, false},
      // too slow to come round within the look
      {50, -1, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degreesPerSecond);
    eng::GameObject& sweeper = Sweeper(c.degreesPerSecond);
    Watch(2);
    EXPECT_EQ(forecast.FirstHit(Standing(0.1f), kFrame), -1) << "not in the way yet";
    const int hit = forecast.FirstHit(Standing(1.5f), kFrame);
    if (c.firstHitMin < 0) {
      EXPECT_EQ(hit, -1);
    } else {
      ASSERT_GE(hit, 0);
      EXPECT_GE((hit + 1) * kFrame, c.firstHitMin);
      EXPECT_LE((hit + 1) * kFrame, c.firstHitMax);
    }
    race::DangerForecast::Path on = Standing(1.5f);
    for (std::size_t k = 0; k < on.size(); ++k) on[k].z = 3.0f * (k + 1) * kFrame;
    EXPECT_EQ(forecast.FirstHit(on, kFrame) < 0, c.missedRunningOn);
    eng::Destroy(&sweeper);
  }
}

TEST_F(DangerForecastTest, ADangerStandingStillCountsOnlyWhenAskedFor) {
  layout = &eng::GameObject::Create("Layout");
  eng::GameObject& beam = eng::GameObject::Create("Laser", layout);
  beam.SetLayer(race::kDangerLayer);
  beam.transform().SetLocalPosition({0, 0.45f, 1});
  auto& volume = beam.AddComponent<eng::BoxCollider>();
  volume.SetSize({3, 0.22f, 0.22f});
  volume.SetIsTrigger(true);
  Watch(2);
  race::DangerForecast::Path run = Standing(1.0f);
  for (std::size_t k = 0; k < run.size(); ++k) run[k].z = 2.4f * (k + 1) * kFrame;
  EXPECT_EQ(forecast.FirstHit(run, kFrame), -1);
  const int hit = forecast.FirstHit(run, kFrame, true);
  ASSERT_GE(hit, 0);
  // the body's front (radius 0.25) meets the beam's near face about 0.4 units before its centre
  EXPECT_NEAR(run[hit].z, 1 - 0.11f - 0.25f, 0.1f);
  // over the beam, feet higher than its top, it is clear
  for (auto& p : run) p.y = 0.6f;
  EXPECT_EQ(forecast.FirstHit(run, kFrame, true), -1);
}

}  // namespace
