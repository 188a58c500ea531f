// The ready-made effects: short, bright and readable on a phone screen.
#include "engine/particles/ParticleSystem.h"

namespace eng::ParticlePresets {

namespace {
// Colour stays unchanged until `holdUntil`, then only alpha falls, linearly, to 0 at death.
// FadeOut(0.4f) gives half alpha at 0.7 of the life.
std::vector<ColorKey> FadeOut(float holdUntil) {
  return {{0, Vec4(1)}, {holdUntil, Vec4(1)}, {1, Vec4(1, 1, 1, 0)}};
}
}  // namespace

ParticleSettings CoinSparkle() {
  ParticleSettings s;
  // Emission ends after half a second, but sparkles live up to 0.7 s, so IsAlive() outlasts
  // isPlaying().
  s.duration = 0.5f;
  // Play keeps live particles and the cap counts them: with 24 still alive, a second burst gets at
  // most 16 places.
  s.maxParticles = 40;
  s.bursts = {{0, {18, 24}}};
  s.startLifetime = {0.35f, 0.7f};
  s.startSpeed = {2.5f, 5.0f};
  s.startSize = {0.08f, 0.18f};
  s.startRotation = {0, 360};
  s.angularVelocity = {-180, 180};
  s.startColorA = Vec4(1.0f, 0.82f, 0.18f, 1);
  s.startColorB = Vec4(1.0f, 0.97f, 0.62f, 1);
  s.shape = ParticleShape::Sphere;
  s.radius = 0.15f;
  s.gravityModifier = 0.4f;
  s.drag = 2.5f;
  s.colorOverLife = FadeOut(0.55f);
  s.sizeOverLife = {{0, 1.0f}, {1, 0.25f}};
  return s;
}

ParticleSettings BarrelBlast() {
  ParticleSettings s;
  s.duration = 1.0f;
  s.maxParticles = 60;
  s.bursts = {{0, {28, 36}}};
  s.startLifetime = {0.45f, 0.95f};
  s.startSpeed = {4.0f, 9.0f};
  s.startSize = {0.3f, 0.7f};
  s.startRotation = {0, 360};
  s.angularVelocity = {-90, 90};
  s.startColorA = Vec4(1.0f, 0.5f, 0.08f, 1);
  s.startColorB = Vec4(1.0f, 0.86f, 0.32f, 1);
  s.shape = ParticleShape::Hemisphere;
  s.radius = 0.3f;
  s.gravityModifier = 0.5f;
  // Drag limits the reach: at 9 units per second and a drag of 3, a piece travels about 9 / 3 = 3
  // units, gravity aside.
  s.drag = 3.0f;
  // Hot core, cooling to a dark smoke that thins out.
  s.colorOverLife = {{0, Vec4(1.2f, 1.1f, 1.0f, 1)},
                     {0.25f, Vec4(1, 0.7f, 0.45f, 1)},
                     {0.6f, Vec4(0.28f, 0.24f, 0.22f, 0.75f)},
                     {1, Vec4(0.2f, 0.2f, 0.2f, 0)}};
  // Pieces keep growing as they fade: one that starts at 0.7 ends near 0.7 x 1.7 = 1.19.
  s.sizeOverLife = {{0, 0.6f}, {0.3f, 1.2f}, {1, 1.7f}};
  return s;
}

ParticleSettings SpawnPuff() {
  ParticleSettings s;
  s.duration = 0.6f;
  s.maxParticles = 30;
  s.bursts = {{0, {16, 20}}};
  s.startLifetime = {0.5f, 0.8f};
  s.startSpeed = {1.2f, 2.4f};
  s.startSize = {0.25f, 0.45f};
  s.startRotation = {0, 360};
  s.startColorA = Vec4(1, 1, 1, 0.85f);
  s.startColorB = Vec4(0.85f, 0.93f, 1, 0.8f);
  s.shape = ParticleShape::Hemisphere;
  s.radius = 0.35f;
  s.gravityModifier = -0.06f;  // a light drift upward
  s.drag = 3.5f;
  s.colorOverLife = FadeOut(0.4f);
  s.sizeOverLife = {{0, 0.6f}, {1, 1.5f}};
  return s;
}

ParticleSettings Confetti() {
  ParticleSettings s;
  s.duration = 2.0f;
  s.loop = true;
  // Leaves room for the steady state: a 2 s cycle adds up to 90 burst and 100 streamed pieces, and
  // none lives past 4 s, so about 380 are alive at most. Raising the rate or lifetime needs a
  // higher cap.
  s.maxParticles = 400;
  s.rateOverTime = 50;
  s.bursts = {{0, {70, 90}}};
  s.startLifetime = {2.5f, 4.0f};
  s.startSpeed = {4.0f, 8.0f};
  s.startSize = {0.12f, 0.22f};
  s.startRotation = {0, 360};
  s.angularVelocity = {-360, 360};
  // A non-empty palette replaces the blend between startColorA and startColorB.
  s.palette = {Vec4(1.0f, 0.27f, 0.33f, 1), Vec4(1.0f, 0.78f, 0.16f, 1),
               Vec4(0.25f, 0.8f, 0.35f, 1), Vec4(0.2f, 0.6f, 1.0f, 1),
               Vec4(0.72f, 0.38f, 1.0f, 1), Vec4(1.0f, 0.5f, 0.8f, 1)};
  s.shape = ParticleShape::Cone;
  s.angle = 35;
  s.radius = 1.5f;
  s.gravityModifier = 0.35f;
  // Against this gravity, the drag settles the fall at about 9.81 x 0.35 / 1.2 = 2.9 units per
  // second.
  s.drag = 1.2f;
  s.colorOverLife = FadeOut(0.8f);
  return s;
}

}  // namespace eng::ParticlePresets
