/*
 * Keeps the draw list in the current engine context, so its callers append to one vector.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/EngineContext.h"

namespace eng::ui {
namespace {
struct FrameDrawItems {
  std::vector<DrawItem> list;
};
}  // namespace

std::vector<DrawItem>& FrameDrawList() {
  return EngineContext::Current().Get<FrameDrawItems>().list;
}
}  // namespace eng::ui
