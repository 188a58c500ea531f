#pragma once
// The live set of one kind of render component: components join when enabled and leave when
// disabled or destroyed, so the renderer never walks the scene tree.

#include <cstddef>
#include <vector>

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
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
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
    if (i + 1 != items.size()) {
      items[i] = items.back();
      items[i]->renderSlot.index = i;
    }
    items.pop_back();
  }
};

}  // namespace eng
