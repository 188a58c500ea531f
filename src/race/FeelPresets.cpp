/*
 * Each function fills a new settings value and returns it, so a caller can alter its copy without
 * affecting later effects. The spring trail emits at a steady rate while the others emit one burst
 * at time 0, and all of them share one fade helper. Except for the confetti, they turn playOnAwake
 * off, so something must start them.
 */
#include "race/FeelPresets.h"

namespace race::FeelPresets {

namespace {
using eng::ColorKey;
using eng::Vec4;
// Holds full alpha up to the fraction holdUntil of a particle's life, then falls to zero at its
// end. With 0.5, a star living 0.6 s starts fading at 0.3 s. Keep the value between 0 and 1 so the
// keys stay in order.
std::vector<ColorKey> FadeOut(float holdUntil) {
  return {{0, Vec4(1)}, {holdUntil, Vec4(1)}, {1, Vec4(1, 1, 1, 0)}};
}
}  // namespace

eng::ParticleSettings KnockOutStars() {
  eng::ParticleSettings s;
  s.duration = 0.6f;
  s.playOnAwake = false;
  // Room for three full bursts of 16 at once.
  s.maxParticles = 48;
  s.bursts = {{0, {12, 16}}};
  s.startLifetime = {0.35f, 0.6f};
  s.startSpeed = {3.0f, 5.5f};
  s.startSize = {0.16f, 0.28f};
  s.startRotation = {0, 360};
  s.angularVelocity = {-360, 360};
  s.startColorA = Vec4(1.0f, 0.78f, 0.12f, 1);
  s.startColorB = Vec4(1.0f, 0.93f, 0.45f, 1);
  s.shape = eng::ParticleShape::Sphere;
  s.radius = 0.2f;
  s.emitFromShell = true;
  s.gravityModifier = 0.6f;
  s.drag = 4.0f;
  s.colorOverLife = FadeOut(0.5f);
  s.sizeOverLife = {{0, 1.0f}, {1, 0.4f}};
  return s;
}

eng::ParticleSettings LandingDust() {
  eng::ParticleSettings s;
  s.duration = 0.5f;
  s.playOnAwake = false;
  s.maxParticles = 64;
  s.bursts = {{0, {10, 10}}};
  s.startLifetime = {0.3f, 0.5f};
  s.startSpeed = {1.4f, 2.6f};
  s.startSize = {0.16f, 0.3f};
  s.startRotation = {0, 360};
  // Darker than the tiles' tops, so the puff reads on the palest path.
  s.startColorA = Vec4(0.7f, 0.65f, 0.58f, 0.85f);
  s.startColorB = Vec4(0.82f, 0.77f, 0.7f, 0.75f);
  s.shape = eng::ParticleShape::Cone;
  s.angle = 82;  // out along the ground, barely rising
  s.radius = 0.18f;
  s.gravityModifier = -0.05f;
  s.drag = 5.0f;
  s.colorOverLife = FadeOut(0.3f);
  s.sizeOverLife = {{0, 0.7f}, {1, 1.6f}};
  return s;
}

eng::ParticleSettings SpringTrail() {
  eng::ParticleSettings s;
  s.duration = 1.2f;
  s.playOnAwake = false;
  s.maxParticles = 80;
  // At 70 a second and at most 0.45 s of life, about 32 sparks are alive together, well under the
  // cap of 80.
  s.rateOverTime = 70;
  s.startLifetime = {0.3f, 0.45f};
  s.startSpeed = {0.0f, 0.3f};
  s.startSize = {0.16f, 0.24f};
  s.startColorA = Vec4(1.0f, 1.0f, 1.0f, 0.9f);
  s.startColorB = Vec4(0.8f, 0.93f, 1.0f, 0.85f);
  s.shape = eng::ParticleShape::Sphere;
  s.radius = 0.12f;
  s.colorOverLife = FadeOut(0.2f);
  s.sizeOverLife = {{0, 1.0f}, {1, 0.2f}};
  return s;
}

eng::ParticleSettings CoinPop() {
  eng::ParticleSettings s;
  s.duration = 0.3f;
  s.playOnAwake = false;
  s.maxParticles = 8;
  s.bursts = {{0, {1, 1}}};
  // Equal bounds remove the randomness, so every coin gives the same ring; zero speed keeps it
  // where it appears.
  s.startLifetime = {0.28f, 0.28f};
  s.startSpeed = {0.0f, 0.0f};
  s.startSize = {0.5f, 0.5f};
  s.startColorA = s.startColorB = Vec4(1.0f, 0.76f, 0.1f, 1);
  s.shape = eng::ParticleShape::Point;
  s.colorOverLife = FadeOut(0.35f);
  s.sizeOverLife = {{0, 0.5f}, {1, 1.9f}};
  return s;
}

eng::ParticleSettings GentleConfetti() {
  eng::ParticleSettings s;
  s.duration = 1.5f;
  s.maxParticles = 60;
  s.bursts = {{0, {24, 30}}};
  // Pieces can outlive the 1.5 s duration by far: one born at 0 may last 3.5 s, so removing the
  // effect sooner would cut them off.
  s.startLifetime = {2.5f, 3.5f};
  s.startSpeed = {2.0f, 3.5f};
  s.startSize = {0.1f, 0.16f};
  s.startRotation = {0, 360};
  s.angularVelocity = {-180, 180};
  s.palette = {Vec4(0.55f, 0.75f, 1.0f, 1), Vec4(0.8f, 0.7f, 1.0f, 1), Vec4(1.0f, 1.0f, 1.0f, 1)};
  s.shape = eng::ParticleShape::Cone;
  s.angle = 30;
  s.radius = 1.2f;
  s.gravityModifier = 0.2f;
  s.drag = 1.5f;
  s.colorOverLife = FadeOut(0.75f);
  return s;
}

}  // namespace race::FeelPresets
