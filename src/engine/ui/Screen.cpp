#include "engine/ui/Screen.h"

#include <algorithm>

namespace eng::ui {

namespace {
glm::ivec2& Size() {
  static glm::ivec2 size{1080, 1920};
  return size;
}
}  // namespace

glm::ivec2 ScreenSize() { return Size(); }

void SetScreenSize(int width, int height) { Size() = {std::max(1, width), std::max(1, height)}; }

}  // namespace eng::ui
