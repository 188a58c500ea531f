#pragma once
// Graphic: what images and texts share — a colour with alpha (tweens drive it through
// AlphaTarget) and whether the widget takes presses (raycastTarget), which also keeps presses
// from reaching buttons drawn beneath it.

#include <glm/glm.hpp>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Component.h"

namespace eng::ui {

class RectTransform;

class Graphic : public Component, public AlphaTarget {
 public:
  using ComponentSelf = Graphic;
  using ComponentParent = Component;
  bool IsBehaviour() const override { return false; }

  const glm::vec4& color() const { return color_; }
  void SetColor(const glm::vec4& c) { color_ = c; }
  float GetAlpha() const override { return color_.a; }
  void SetAlpha(float a) override;
  /// On by default: the widget catches presses in its rectangle (turn off for decoration that
  /// lies over buttons, such as a full-screen fade).
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  /// The widget's RectTransform (added stretched when missing).
  RectTransform& rectTransform() const;

 protected:
  glm::vec4 color_{1.0f};
  bool raycastTarget_ = true;
};

}  // namespace eng::ui
