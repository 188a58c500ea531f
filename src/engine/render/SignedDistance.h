#pragma once
// Exact Euclidean distance transform of a coverage mask, turned into an 8-bit signed-distance
// field (128 on the edge, larger inside). Used for glyphs.

#include <cstdint>
#include <vector>

namespace eng {

/// `coverage` is w×h bytes (>= 128 inside). Returns w×h bytes: 128 + distance × 127 / spread,
/// positive inside, clamped.
std::vector<std::uint8_t> SignedDistanceField(const std::vector<std::uint8_t>& coverage, int w,
                                              int h, float spread);

}  // namespace eng
