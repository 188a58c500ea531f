#pragma once
// The fixed physics layers of a level, as numbers and masks.

namespace race {

inline constexpr int kStepLayer = 8;    // step and path surface
inline constexpr int kRunnerLayer = 9;  // runners pass through one another
inline constexpr int kObstacleLayer = 10;
inline constexpr int kDangerLayer = 11;  // knocks a runner out
inline constexpr int kObstacleOnlyLayer = 12;
inline constexpr int kIgnoreRaycastLayer = 2;  // trigger volumes that probes must not stand on

inline constexpr int MaskOf(int layer) { return 1 << layer; }

}  // namespace race
