#include "engine/render/SignedDistance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

constexpr float kFar = 1e20f;

// Felzenszwalb and Huttenlocher's 1D squared-distance transform of sampled function f.
void Transform1D(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z) {
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<float>::infinity();
  z[1] = std::numeric_limits<float>::infinity();
  for (int q = 1; q < n; ++q) {
    float s;
    for (;;) {
      int p = v[k];
      s = ((f[q] + float(q) * q) - (f[p] + float(p) * p)) / (2.0f * q - 2.0f * p);
      if (s > z[k] || k == 0) break;
      --k;
    }
    if (s <= z[k]) s = z[k];  // only reached with k == 0
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = std::numeric_limits<float>::infinity();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    float dq = float(q - v[k]);
    d[q] = dq * dq + f[v[k]];
  }
}

// Squared distance from each pixel to the nearest pixel where `seed` is true.
std::vector<float> SquaredDistance(const std::vector<bool>& seed, int w, int h) {
  std::vector<float> grid(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = seed[i] ? 0.0f : kFar;
  int n = std::max(w, h);
  std::vector<float> f(n), d(n), z(n + 1);
  std::vector<int> v(n);
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) f[y] = grid[y * w + x];
    Transform1D(f.data(), d.data(), h, v, z);
    for (int y = 0; y < h; ++y) grid[y * w + x] = d[y];
  }
  for (int y = 0; y < h; ++y) {
    Transform1D(&grid[y * w], d.data(), w, v, z);
    std::copy(d.begin(), d.begin() + w, grid.begin() + y * w);
  }
  return grid;
}

}  // namespace

std::vector<std::uint8_t> SignedDistanceField(const std::vector<std::uint8_t>& coverage, int w,
                                              int h, float spread) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h, 0);
  if (w <= 0 || h <= 0) return out;
  std::vector<bool> inside(out.size()), outside(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    inside[i] = coverage[i] >= 128;
    outside[i] = !inside[i];
  }
  std::vector<float> toInside = SquaredDistance(inside, w, h);
  std::vector<float> toOutside = SquaredDistance(outside, w, h);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Half a pixel either way puts the edge between the last inside and first outside pixel;
    // partly covered pixels know better where the edge crosses them.
    float dist = inside[i] ? std::sqrt(toOutside[i]) - 0.5f : 0.5f - std::sqrt(toInside[i]);
    if (coverage[i] > 0 && coverage[i] < 255 && std::abs(dist) <= 1.0f)
      dist = static_cast<float>(coverage[i]) / 255.0f - 0.5f;
    float value = 128.0f + dist * 127.0f / spread;
    out[i] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
  }
  return out;
}

}  // namespace eng
