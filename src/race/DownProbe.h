#pragma once
// DownProbe: a runner's one downward cast per physics step, shared by the probes on its body (the
// ground check and the hole probe). Each probe keeps its own reach and layers and gets exactly
// the hit a ray of its own would find; a body pays for one search of the world.

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/Physics.h"

namespace race {

class DownProbe {
 public:
  static constexpr int kMaxProbes = 4;

  /// The nearest hit within `reach` against `layerMask` straight down from `origin`, or null.
  /// Inside a physics step the first probe to ask casts the rays of every probe this body has
  /// asked for; the others of that step, from the same origin, read that cast. Outside a step,
  /// or once the body has moved, each ask casts afresh.
  const eng::RaycastHit* Hit(float reach, int layerMask, const glm::vec3& origin);
  /// Whether anything within `reach` against `layerMask` lies straight down from `origin`: the
  /// same answer as `Hit(...) != nullptr`, shared the same way, and cheaper (its search ends at
  /// the first hit).
  bool Reaches(float reach, int layerMask, const glm::vec3& origin);
  /// Casts made so far (for tests and benchmarks).
  std::uint64_t casts() const { return casts_; }

 private:
  const eng::RayQuery* Ask(float reach, int layerMask, bool anyHit, const glm::vec3& origin);
  int SlotOf(float reach, int layerMask, bool anyHit);
  void Cast(const glm::vec3& origin);
  std::array<eng::RayQuery, kMaxProbes> queries_{};
  int count_ = 0;
  int castCount_ = 0;  // how many of the probes the last cast served
  std::uint64_t castStep_ = ~0ull;
  bool castInStep_ = false;
  glm::vec3 castOrigin_{0.0f};
  std::uint64_t casts_ = 0;
  eng::RayQuery spare_;
};

}  // namespace race
