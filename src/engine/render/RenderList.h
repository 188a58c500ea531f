#pragma once
// The live set of one kind of render component: components join when enabled and leave when
// disabled or destroyed, so the renderer never walks the scene tree.

#include <cstddef>
#include <vector>

#include "engine/core/EngineContext.h"

namespace eng {

/// Slot of a component in its RenderList; a copy (Instantiate) starts outside the list.
struct RenderListSlot {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  RenderListSlot() = default;
  RenderListSlot(const RenderListSlot&) {}
  RenderListSlot& operator=(const RenderListSlot&) { return *this; }
  std::size_t index = kNone;
};

/// T exposes `RenderListSlot renderSlot;` (public, engine-internal).
template <class T>
class RenderList {
 public:
  /// The live items of the current engine.
  static std::vector<T*>& Items() { return EngineContext::Current().Get<List>().items; }
  static void Add(T& item) {
    RenderListSlot& slot = item.renderSlot;
    if (slot.index != RenderListSlot::kNone) return;
    slot.index = Items().size();
    Items().push_back(&item);
  }
  /// Removes in O(1); the last item takes the freed place.
  static void Remove(T& item) {
    RenderListSlot& slot = item.renderSlot;
    if (slot.index == RenderListSlot::kNone) return;
    auto& items = Items();
    std::size_t i = slot.index;
    slot.index = RenderListSlot::kNone;
    // An item that joined under an engine that is gone is in no list of this one.
    if (i >= items.size() || items[i] != &item) return;
    if (i + 1 != items.size()) {
      items[i] = items.back();
      items[i]->renderSlot.index = i;
    }
    items.pop_back();
  }

 private:
  struct List {
    std::vector<T*> items;
  };
};

}  // namespace eng
