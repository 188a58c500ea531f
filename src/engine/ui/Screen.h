#pragma once
// The screen size in pixels that the canvases scale to: the platform's (eng::Platform), which
// the window or the headless loop keeps up to date; 1080x1920 until one sets it.

#include <glm/glm.hpp>

namespace eng::ui {

/// The current screen size in pixels (width, height).
glm::ivec2 ScreenSize();
/// Sets the platform's screen size in pixels; values below 1 are raised to 1.
void SetScreenSize(int width, int height);

}  // namespace eng::ui
