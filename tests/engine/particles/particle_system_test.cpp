// Particle systems: bursts and streams emit what they should, particles die at their lifetime,
// game time freezes them at time scale 0, and copies of a template play when spawned.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace {

// Frame counts in the tests read as sixtieths of a second: Run(15) is 0.25 s, Run(60) one second.
constexpr float kFrame = 1.0f / 60.0f;

// Builds the effect most tests share: count particles at time 0 of a half-second cycle, whatever
// their lifetime. Alpha falls from 1 to 0 over life, so a test can read a particle's age from its
// color, and speed plus gravity make any simulated step show in its position.
eng::ParticleSettings Burst(int count, float lifetime) {
  eng::ParticleSettings s;
  s.duration = 0.5f;
  s.bursts = {{0, eng::FloatRange(static_cast<float>(count))}};
  s.startLifetime = lifetime;
  s.startSpeed = 2;
  s.gravityModifier = 1;
  s.colorOverLife = {{0, eng::Vec4(1)}, {1, eng::Vec4(1, 1, 1, 0)}};
  return s;
}

class ParticleTest : public test::EngineFixture {
 protected:
  // The time scale is static, so a test that sets it to 0 would leave it so for the next one.
  // Restoring it here also covers a test that a failed ASSERT ends early.
  ~ParticleTest() override { eng::Time::SetTimeScale(1); }
  void Run(int frames) { Frames(frames, kFrame); }
};

TEST_F(ParticleTest, BurstEmitsAtOnceAndParticlesDieAtTheirLifetime) {
  // The burst comes out inside AddComponent, so the count is checked before any frame has run.
  auto& ps = eng::GameObject::Create("fx").AddComponent<eng::ParticleSystem>(Burst(12, 0.5f));
  EXPECT_TRUE(ps.isPlaying()) << "plays on awake";
  EXPECT_EQ(ps.particleCount(), 12u);
  EXPECT_EQ(eng::ParticleSystem::All().size(), 1u);
  Run(15);  // a quarter second: falling and fading
  ASSERT_EQ(ps.particleCount(), 12u);
  for (const eng::Particle& p : ps.particles()) {
    // 0.25 s is half of the 0.5 s lifetime, so alpha is near 0.5. One frame changes it by about
    // 0.033, so the tolerance allows a single frame of offset.
    EXPECT_NEAR(p.color.a, 0.5f, 0.05f);
    EXPECT_LT(p.velocity.y, 2.0f);
  }
  // 31 frames in all make about 0.517 s, one frame past both lifetime and duration, so rounding in
  // the summed time cannot matter.
  Run(16);
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_FALSE(ps.isPlaying()) << "a cycle that does not loop ends after its duration";
  EXPECT_FALSE(ps.IsAlive());
}

// Where nothing is drawn particles keep still, yet they are born and end on the same frames as
// drawn ones: an effect that waits for its particles to finish waits as long.
TEST_F(ParticleTest, WhereNothingIsDrawnParticlesKeepStillButEndOnTime) {
  eng::ParticleSettings s = Burst(8, 0.5f);
  s.rateOverTime = 20;
  s.shape = eng::ParticleShape::Point;  // every particle starts at the emitter
  auto& drawn = eng::GameObject::Create("drawn").AddComponent<eng::ParticleSystem>(s);
  engine.SetRendering(false);
  auto& still = eng::GameObject::Create("still").AddComponent<eng::ParticleSystem>(s);
  // Births from the stream stop at 0.5 s and the last particle dies by about 1 s, or frame 60, so
  // 80 frames cover the whole effect.
  for (int frame = 1; frame <= 80; ++frame) {
    // The rendering switch belongs to the engine, not to a system, so it is flipped before each
    // Simulate. Stepping both by hand lets each run under its own setting within one frame.
    engine.SetRendering(true);
    drawn.Simulate(kFrame);
    engine.SetRendering(false);
    still.Simulate(kFrame);
    ASSERT_EQ(still.particleCount(), drawn.particleCount()) << "frame " << frame;
    ASSERT_EQ(still.IsAlive(), drawn.IsAlive()) << "frame " << frame;
  }
  EXPECT_FALSE(drawn.IsAlive()) << "the effect ended within the frames compared";
  for (const eng::Particle& p : still.particles())
    EXPECT_EQ(p.position, eng::Vec3(0)) << "a particle moved where nothing is drawn";
}

TEST_F(ParticleTest, StreamEmitsAtItsRateAndStopLetsParticlesFinish) {
  eng::ParticleSettings s;
  s.duration = 1;
  s.rateOverTime = 30;
  s.startLifetime = 5;
  auto& ps = eng::GameObject::Create("fx").AddComponent<eng::ParticleSystem>(s);
  Run(60);
  // One second at 30 per second gives 30, and none has died because particles live 5 s.
  EXPECT_NEAR(static_cast<float>(ps.particleCount()), 30.0f, 1.0f);
  EXPECT_FALSE(ps.isPlaying());
  // With looping on, the cycle cannot run out by itself, so Stop is what ends the emission below.
  ps.settings().loop = true;
  ps.Play();
  Run(30);
  ps.Stop();
  const std::size_t alive = ps.particleCount();
  // The oldest particles are now 2 s old out of 5, so none can die here and an equal count proves
  // that none was born.
  Run(30);
  EXPECT_EQ(ps.particleCount(), alive) << "stopped: no new particles, the live ones stay";
  ps.Stop(true, true);
  EXPECT_EQ(ps.particleCount(), 0u);
}

TEST_F(ParticleTest, FrozenAtTimeScaleZeroUnlessOnRealTime) {
  auto& game = eng::GameObject::Create("game").AddComponent<eng::ParticleSystem>(Burst(5, 1));
  eng::ParticleSettings ui = Burst(5, 1);
  ui.useUnscaledTime = true;
  auto& real = eng::GameObject::Create("ui").AddComponent<eng::ParticleSystem>(ui);
  eng::Time::SetTimeScale(0);
  const eng::Vec3 before = game.particles()[0].position;
  // Two seconds is twice the lifetime: a system that still advanced would have lost all its
  // particles.
  Run(120);
  EXPECT_EQ(game.particleCount(), 5u);
  EXPECT_EQ(game.particles()[0].position, before);
  EXPECT_FLOAT_EQ(game.time(), 0.0f);
  EXPECT_EQ(real.particleCount(), 0u) << "the real-time system lived its second out";
}

TEST_F(ParticleTest, HeldGameTimeStopsGameSystemsButNotRealTimeOnes) {
  auto& game = eng::GameObject::Create("game").AddComponent<eng::ParticleSystem>(Burst(5, 1));
  eng::ParticleSettings ui = Burst(5, 1);
  ui.useUnscaledTime = true;
  auto& real = eng::GameObject::Create("ui").AddComponent<eng::ParticleSystem>(ui);
  // The time scale stays at 1 here, so the hold alone must stop the game system.
  eng::ParticleSystem::HoldGameTime(true);
  const eng::Vec3 before = game.particles()[0].position;
  Run(120);
  EXPECT_EQ(game.particles()[0].position, before) << "held although the clock runs";
  EXPECT_EQ(real.particleCount(), 0u);
  eng::ParticleSystem::HoldGameTime(false);
  // One frame is enough to move a particle. Had the two held seconds been made up for, the
  // particles, which live 1 s, would be gone.
  Run(1);
  EXPECT_NE(game.particles()[0].position, before) << "goes on from where it was held";
}

TEST_F(ParticleTest, EmissionShareThinsBurstsAndStreamsButKeepsOneParticlePerBurst) {
  struct Case {
    float share;
    int burst;
    std::size_t expected;
  };
  // A burst is scaled by the share but never below one: 20 at 0.4 gives 8, 1 at 0.4 would be 0.4
  // and gives 1, and 3 at share 0 still gives 1.
  for (const Case& c : {Case{1.0f, 20, 20}, Case{0.4f, 20, 8}, Case{0.4f, 1, 1}, Case{0, 3, 1}}) {
    // Must come before AddComponent, which emits the burst at once with the share then in force.
    eng::ParticleSystem::SetEmissionShare(c.share);
    auto& ps = eng::GameObject::Create("fx").AddComponent<eng::ParticleSystem>(Burst(c.burst, 5));
    EXPECT_EQ(ps.particleCount(), c.expected) << "share " << c.share << ", burst " << c.burst;
  }
  eng::ParticleSettings stream;
  stream.duration = 1;
  stream.rateOverTime = 50;
  stream.startLifetime = 5;
  eng::ParticleSystem::SetEmissionShare(0.4f);
  auto& ps = eng::GameObject::Create("stream").AddComponent<eng::ParticleSystem>(stream);
  Run(60);
  // 50 per second at a share of 0.4 is 20 over the one-second cycle.
  EXPECT_NEAR(static_cast<float>(ps.particleCount()), 20.0f, 1.0f);
}

TEST_F(ParticleTest, CopiesOfATemplatePlayWhenSpawned) {
  eng::GameObject& tmpl = eng::GameObject::Create("coinEffect");
  // Switched off before the component is added, so the template itself does not play on awake.
  tmpl.SetActive(false);
  tmpl.AddComponent<eng::ParticleSystem>(eng::ParticlePresets::CoinSparkle());
  eng::GameObject& child = eng::GameObject::Create("glow", &tmpl);
  // Changing playOnAwake after AddComponent is in time only because the parent is inactive and the
  // child has not started yet.
  child.AddComponent<eng::ParticleSystem>(Burst(3, 1)).settings().playOnAwake = false;

  eng::GameObject& copy = eng::Instantiate(tmpl);
  // The copy is still inactive, like its template. It is placed first because activation emits the
  // burst at the position it then has.
  copy.transform().SetPosition({5, 1, 0});
  copy.SetActive(true);
  auto* ps = copy.GetComponent<eng::ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GE(ps->particleCount(), 18u);
  EXPECT_NEAR(ps->particles()[0].position.x, 5.0f, 0.2f) << "emitted where the copy stands";
  EXPECT_EQ(tmpl.GetComponent<eng::ParticleSystem>()->particleCount(), 0u);

  // Play with children starts the child systems too.
  auto* glow = copy.FindChild("glow")->GetComponent<eng::ParticleSystem>();
  EXPECT_FALSE(glow->isPlaying());
  ps->Play();
  EXPECT_TRUE(glow->isPlaying());
  // The child's burst is out as soon as Play on the parent returns, with no frame in between.
  EXPECT_EQ(glow->particleCount(), 3u);
}

TEST_F(ParticleTest, PresetsEmitAndEnd) {
  using Preset = eng::ParticleSettings (*)();
  for (Preset make : {eng::ParticlePresets::CoinSparkle, eng::ParticlePresets::BarrelBlast,
                      eng::ParticlePresets::SpawnPuff, eng::ParticlePresets::Confetti}) {
    auto& ps = eng::GameObject::Create("fx").AddComponent<eng::ParticleSystem>(make());
    EXPECT_GT(ps.particleCount(), 10u);
    // Ends emission, so that the wait below depends only on how long the particles already born
    // live.
    ps.Stop();
    Run(300);  // five seconds: every preset particle has died
    EXPECT_EQ(ps.particleCount(), 0u);
  }
}

}  // namespace
