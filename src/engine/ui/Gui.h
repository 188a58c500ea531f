#pragma once
// Immediate-mode GUI for the few controls drawn straight from code (a close button over an
// advert): components implement GuiHandler::OnGUI, which the UI system calls once per frame at
// the render moment; there they call Gui::Button and friends. Coordinates are screen pixels with
// the origin at the TOP left. Drawn through the UI draw list, on top of every canvas.

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/image/Sprite.h"
#include "engine/ui/UiDrawList.h"

namespace eng::ui {

/// x, y of the top-left corner, width, height; pixels, origin top left.
struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct GuiStyleState {
  SpriteRef background;  // null: nothing drawn behind the caption
  glm::vec4 textColor{1.0f};
};

struct GuiStyle {
  GuiStyleState normal;
  GuiStyleState active;  // while held down; an empty background falls back to normal
  int fontSize = 32;     // pixels
  TextAlign alignment = TextAlign::Center;
  bool outline = false;
};

/// A component (or anything) that draws immediate-mode controls. It registers itself while it
/// exists; a component handler runs only while it is active and enabled.
class GuiHandler {
 public:
  GuiHandler();
  GuiHandler(const GuiHandler&);
  GuiHandler& operator=(const GuiHandler&) = default;
  virtual ~GuiHandler();
  virtual void OnGUI() = 0;
};

class Gui {
 public:
  /// Draws a button; true in the frame a click on it completes (pressed and released inside).
  static bool Button(const GuiRect& rect, std::string_view text, const GuiStyle& style);
  /// Draws a caption.
  static void Label(const GuiRect& rect, std::string_view text, const GuiStyle& style);
  /// Draws a sprite stretched over the rectangle.
  static void DrawTexture(const GuiRect& rect, const SpriteRef& sprite,
                          glm::vec4 color = glm::vec4(1));

  /// Whether a screen point (pixels, origin bottom left) is over a control drawn last frame.
  static bool IsOverControl(glm::vec2 screen);

  // --- called by UiSystem ---------------------------------------------------------------
  /// Runs every registered handler's OnGUI, appending to the frame's draw list.
  static void RunPass();
  static void Reset();
};

}  // namespace eng::ui
