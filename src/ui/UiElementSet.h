#pragma once
// One group of page elements that tween together, staggered: element i starts after
// Delay + i * elementsDelay seconds.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

struct UiElementSet {
  std::vector<eng::Ref<eng::Transform>> elements;
  float distance = 500;  // how far a sliding element travels, in local units
  float time = 0.4f;     // each element's tween, seconds
  float Delay = 0;
  float elementsDelay = 0.01f;
  bool needFade = true;  // the sliding groups' elements also fade

  /// Delay of element `i`.
  float DelayOf(std::size_t i) const { return Delay + static_cast<float>(i) * elementsDelay; }
  bool empty() const { return elements.empty(); }
};
