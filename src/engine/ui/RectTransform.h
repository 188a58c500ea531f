#pragma once
// RectTransform: a widget's rectangle relative to its parent's (anchors, pivot, anchored position,
// size delta). Local position, rotation and scale stay in the object's Transform, so position,
// scale and rotation tweens move widgets; the layout pass keeps the anchored position fixed when
// the parent's rectangle changes (a new screen size, new anchors).

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

/// An axis-aligned rectangle in screen pixels, origin at the bottom left.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

/// Default: stretched over the whole parent (anchors 0..1, size delta 0, pivot in the middle).
/// Under a canvas the units are reference pixels (1080x1920 portrait, scaled to the screen).
/// Before the first layout pass, the Transform's local position is the anchored position.
/// After Transform::SetParent the local position is taken as it stands; an Instantiate copy keeps
/// its anchored position under its new parent unless it is moved (say, to a world position)
/// before it is first laid out there.
class RectTransform final : public ComponentT<RectTransform> {
 public:
  RectTransform() = default;
  RectTransform(const RectTransform& other);
  bool IsBehaviour() const override { return false; }

  /// The RectTransform on `obj`, added with the defaults above when it has none.
  static RectTransform& Of(GameObject& obj);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  /// Sets both anchors at once (min and max).
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);
  /// The pivot's offset from the anchors' reference point, in the parent's units.
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 v);
  /// Width and height in local units: the parent's size over the anchor span plus size delta.
  Vec2 size() const;
  /// Convenience: anchors, pivot, anchored position and size in one call.
  void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);

  /// Corners in screen pixels (bottom-left origin): bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  /// The bounding box of the world corners, in screen pixels with the origin at the bottom left.
  UiRect ScreenRect() const;

  // --- used by the layout pass ------------------------------------------------------------
  /// Takes the parent's local rectangle (min corner and size, relative to the parent's pivot).
  void ApplyParentRect(const GameObject* parent, Vec2 parentMin, Vec2 parentSize);
  /// Size for a parent of `parentSize` (never negative).
  Vec2 SizeIn(Vec2 parentSize) const;
  /// Used for canvas roots: the rectangle is the screen in reference units.
  void SetAsCanvasRoot(Vec2 size);

 private:
  /// Lays out the rectangles of the chain down to this one (nothing outside a canvas).
  void RefreshNow() const;
  /// Runs `change` (of this rectangle's own settings) between a layout of the chain and a
  /// placing of this rectangle in its parent's, keeping its anchored position.
  template <class Change>
  void Reframe(Change&& change);

  Vec2 anchorMin_{0.0f};
  Vec2 anchorMax_{1.0f};
  Vec2 pivot_{0.5f};
  Vec2 sizeDelta_{0.0f};
  // The anchor reference point (in the parent's local space) the local position was last
  // laid out against, and the parent it belonged to.
  Vec2 lastRef_{0.0f};
  Vec2 parentSize_{0.0f};
  const GameObject* lastParent_ = nullptr;
  bool parentKnown_ = false;
  bool copied_ = false;
  std::uint32_t copyVersion_ = 0;  // the Transform's version when the copy was made
};

}  // namespace eng::ui
