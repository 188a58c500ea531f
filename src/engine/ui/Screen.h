#pragma once
// The screen size in pixels that the canvases scale to. The app (or the driver) sets it whenever
// the window is created or resized; until then it is the reference portrait size 1080x1920.

#include <glm/glm.hpp>

namespace eng::ui {

/// The current screen size in pixels (width, height).
glm::ivec2 ScreenSize();
/// Sets the screen size in pixels; values below 1 are raised to 1.
void SetScreenSize(int width, int height);

}  // namespace eng::ui
