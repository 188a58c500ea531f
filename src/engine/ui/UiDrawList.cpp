#include "engine/ui/UiDrawList.h"

namespace eng::ui {
std::vector<DrawItem>& FrameDrawList() {
  static std::vector<DrawItem> list;
  return list;
}
}  // namespace eng::ui
