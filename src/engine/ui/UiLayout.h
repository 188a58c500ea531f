#pragma once
// The layout pass: lays out every enabled canvas for the current screen size and lists each
// visible widget object in drawing order (parents before children, earlier siblings and lower
// canvas sort orders first), with its world matrix (local units to screen pixels), its local
// rectangle and the CanvasGroup state it inherits. Drawing, press routing and the debug state
// all read this one list.

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

class Canvas;

struct UiNode {
  GameObject* object = nullptr;
  RectTransform* rect = nullptr;
  Canvas* canvas = nullptr;  // the root canvas it is drawn in
  int parent = -1;           // index of the parent node, -1 for a canvas root
  glm::mat4 world{1.0f};     // local units to screen pixels
  glm::vec2 rectMin{0.0f};   // local rectangle, relative to the pivot
  glm::vec2 rectSize{0.0f};
  float alpha = 1.0f;        // product of the CanvasGroup alphas above and on it
  bool interactable = true;  // no CanvasGroup above or on it is non-interactable
  bool blocksRaycasts = true;

  /// The rectangle's corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> Corners() const;
  /// Bounding box of the corners in screen pixels.
  UiRect Bounds() const;
  /// Whether a screen point lies inside the (possibly rotated or scaled) rectangle.
  bool Contains(glm::vec2 screen) const;
};

struct LayoutOptions {
  /// Draw held buttons at their pressed scale (the render pass); press routing leaves it off so
  /// a held button does not shrink out from under the finger.
  bool pressedLook = false;
};

/// Lays out all enabled root canvases; `out` is cleared and refilled.
void BuildLayout(std::vector<UiNode>& out, LayoutOptions options = {});
/// Lays out the chain from `obj`'s root canvas down to `obj` (whether active or not).
/// False when `obj` is not under a canvas.
bool LayoutChain(GameObject& obj, UiNode& out);

}  // namespace eng::ui
