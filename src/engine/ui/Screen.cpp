/*
 * Forwards to the platform's screen size, so no second copy is kept here.
 */
#include "engine/ui/Screen.h"

#include "engine/platform.h"

namespace eng::ui {

glm::ivec2 ScreenSize() { return {Platform::ScreenWidth(), Platform::ScreenHeight()}; }

void SetScreenSize(int width, int height) { Platform::SetScreenSize(width, height); }

}  // namespace eng::ui
