#pragma once
// A count of changes to the shape of the object tree (objects made, destroyed, moved, switched on
// or off; components added, removed or switched), so a cache built from the tree, such as the UI
// layout, knows when it has to be built again.

#include <cstdint>

#include "engine/core/EngineContext.h"

namespace eng {

struct TreeVersionState {
  std::uint64_t value = 0;
};

/// Marks the tree as changed.
inline void BumpTreeVersion() { ++EngineContext::Current().Get<TreeVersionState>().value; }
/// The current count; equal counts mean an unchanged tree.
inline std::uint64_t TreeVersion() {
  return EngineContext::Current().Get<TreeVersionState>().value;
}

}  // namespace eng
