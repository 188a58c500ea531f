#pragma once
// The sandbox network's advert pictures: small scenes painted in code (a sky, hills, a podium
// and a runner) in the colours of one of the publisher's other games.

#include <string>

#include "engine/image/Sprite.h"

namespace platform {

struct SandboxAdCreative {
  std::string title;
  std::string tagline;
  /// The advertised game's store page, opened by the advert's install button.
  std::string storeUrl;
  eng::SpriteRef picture;
};

/// The creative number `index` (any number; they repeat), painted `size` pixels square.
SandboxAdCreative PaintAdCreative(int index, int size = 256);
/// How many different creatives there are.
constexpr int kAdCreativeCount = 3;

}  // namespace platform
