#pragma once
// What a particle system emits and how its particles live: emission (stream rate and bursts),
// start ranges, shape, gravity, drag and the colour and size over a particle's life.

#include <vector>

#include "engine/core/Transform.h"

namespace eng {

/// A value drawn uniformly between min and max for each particle.
struct FloatRange {
  float min = 0;
  float max = 0;
  FloatRange() = default;
  FloatRange(float v) : min(v), max(v) {}  // NOLINT: a single value is a range of one
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

/// A colour (RGBA, 0..1) multiplier at a point of the particle's life (0 = birth, 1 = death).
struct ColorKey {
  float t = 0;
  Vec4 color{1};
};
/// A size multiplier at a point of the particle's life.
struct SizeKey {
  float t = 0;
  float size = 1;
};

struct ParticleBurst {
  float time = 0;        // seconds into the cycle
  FloatRange count{10};  // particles (rounded)
};

enum class ParticleShape {
  Point,       // from the origin, along the local up axis
  Sphere,      // from inside `radius` (or its surface), outward in every direction
  Hemisphere,  // the upper half of Sphere
  Cone,        // from a disc of `radius`, within `angle` degrees of the local up axis
  Box,         // from inside `boxSize`, along the local up axis
};

struct ParticleSettings {
  // cycle
  float duration = 1;  // seconds of one emission cycle
  bool loop = false;   // start a new cycle when one ends
  bool playOnAwake = true;
  bool useUnscaledTime = false;  // run on real time (UI effects); default game time
  int maxParticles = 200;

  // emission
  float rateOverTime = 0;  // particles per second while emitting (the stream)
  std::vector<ParticleBurst> bursts;

  // start values
  FloatRange startLifetime{1};
  FloatRange startSpeed{2};
  FloatRange startSize{0.2f};
  FloatRange startRotation{0};    // degrees, billboard roll
  FloatRange angularVelocity{0};  // degrees per second
  Vec4 startColorA{1};
  Vec4 startColorB{1};        // colour drawn between A and B ...
  std::vector<Vec4> palette;  // ... or, when not empty, one of these

  // shape
  ParticleShape shape = ParticleShape::Sphere;
  float radius = 0.1f;
  bool emitFromShell = false;  // sphere: on the surface rather than inside
  float angle = 25;            // cone half-angle, degrees
  Vec3 boxSize{1};

  // motion
  float gravityModifier = 0;  // x (0, -9.81, 0)
  float drag = 0;             // speed lost per second, as a share (0..)
  bool worldSpace = true;     // particles stay where emitted when the emitter moves

  // over life (linear between keys; empty means constant 1)
  std::vector<ColorKey> colorOverLife;
  std::vector<SizeKey> sizeOverLife;
};

}  // namespace eng
