#pragma once
// The layout pass: lays out every enabled canvas for the current screen size and lists each
// visible widget object in drawing order (parents before children, earlier siblings and lower
// canvas sort orders first), with its world matrix (local units to screen pixels), its local
// rectangle and the CanvasGroup state it inherits. Drawing, press routing and the debug state
// all read this one list. The UI system keeps the list between frames and lists the objects again
// only after the tree changed; the placing runs every time.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

class Canvas;
class Selectable;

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
  Selectable* selectable = nullptr;  // the first Selectable on the object (for the pressed look)
  bool hasGroups = false;            // the object has a CanvasGroup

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
/// The first half of BuildLayout: lists the shown objects in drawing order, not yet placed.
void BuildLayoutTree(std::vector<UiNode>& out);
/// The second half: places listed nodes for the screen, transforms, rects and groups as they are.
void PlaceLayout(std::vector<UiNode>& nodes, LayoutOptions options = {});

/// A layout kept between frames: listed again only when the object tree changed since the last
/// call (TreeVersion.h), placed again on every call.
class UiLayoutCache {
 public:
  /// This moment's layout.
  const std::vector<UiNode>& Update(LayoutOptions options = {});
  /// Forgets the list (a scene is unloading); the next Update lists afresh.
  void Invalidate();

 private:
  std::vector<UiNode> nodes_;
  std::uint64_t treeVersion_ = 0;
  bool built_ = false;
};
/// Lays out the chain from `obj`'s root canvas down to `obj` (whether active or not).
/// False when `obj` is not under a canvas.
bool LayoutChain(GameObject& obj, UiNode& out);

/// A parent's local rectangle (min corner and size, relative to its pivot).
struct ParentRect {
  const GameObject* object = nullptr;
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
};
enum class RectChain { None, Root, Child };
/// LayoutChain's rectangles alone, with the same results on every rect and transform: lays
/// out the chain from `obj`'s root canvas down to `obj` and, for a child, gives its parent's
/// rectangle. None: `obj` is not under a canvas (nothing laid out); Root: it is the root canvas.
RectChain LayoutRectChain(GameObject& obj, ParentRect& parent);

}  // namespace eng::ui
