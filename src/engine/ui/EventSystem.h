#pragma once
// Press routing. Each frame, right after input (UiSystem's input moment), a pointer press goes to
// the topmost widget under it that takes presses: later siblings and higher canvas sort orders
// lie on top; a Graphic with raycastTarget (or a selectable without any graphic of its own)
// catches it; subtrees under a CanvasGroup with blocksRaycasts off are passed through. The
// press belongs to the nearest enabled selectable on or above that widget, and only if it is
// interactable; anything else on top (a plain image, a non-interactable button) just blocks it.
// The release clicks the selectable when it lands on the same one.

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiLayout.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

class Selectable;

struct UiHit {
  GameObject* object = nullptr;   // the widget that caught the point (null: nothing)
  Selectable* handler = nullptr;  // the selectable it belongs to, if any
};

class EventSystem {
 public:
  /// Routes this frame's press and release over laid-out `nodes` (called by UiSystem).
  static void ProcessPointer(const std::vector<UiNode>& nodes);
  /// The topmost widget under a screen point (pixels, origin bottom left).
  static UiHit Raycast(const std::vector<UiNode>& nodes, glm::vec2 screen);
  /// Lays out the canvases now and raycasts.
  static UiHit RaycastNow(glm::vec2 screen);
  /// The selectable held down by the pointer, or null.
  static Selectable* pressed();
  /// Forgets the held selectable (scene changes, tests).
  static void Reset();
};

/// True while the pointer is over a widget that catches presses or over an immediate-mode GUI
/// button; game code checks it so a press on the UI is not also a tap in the game.
bool IsPointerOverUi();

}  // namespace eng::ui
