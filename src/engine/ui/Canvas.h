#pragma once
// Canvas: the root of a screen-space widget tree, scaled from its reference resolution to the
// screen (matching width and height half and half). CanvasGroup: alpha, interactability and
// raycast blocking for a whole subtree.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Component.h"

namespace eng::ui {

/// Switching the component off hides its whole tree. Canvases draw in ascending sort order
/// (a later-enabled canvas on top among equals). A canvas under another canvas draws as part of
/// it; only its enabled flag matters then.
class Canvas final : public ComponentT<Canvas> {
 public:
  bool IsBehaviour() const override { return false; }

  int sortOrder() const { return sortOrder_; }
  void SetSortOrder(int order);
  glm::vec2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(glm::vec2 r) { referenceResolution_ = r; }
  /// 0 scales by the width ratio, 1 by the height ratio, between blends them logarithmically.
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m);
  /// Screen pixels per reference pixel at the current screen size.
  float scaleFactor() const;

  /// Enabled canvases that are not inside another canvas, in drawing order (bottom first).
  static std::vector<Canvas*> RootCanvases();
  /// The outermost canvas above (or on) `obj`, or null.
  static Canvas* RootCanvasOf(const GameObject& obj);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int sortOrder_ = 0;
  glm::vec2 referenceResolution_{1080.0f, 1920.0f};
  float match_ = 0.5f;
};

/// Alpha multiplies down the subtree (nested groups multiply); interactable false makes every
/// button below non-interactable (its graphics still block presses); blocksRaycasts false lets
/// presses pass through the subtree to what lies below.
class CanvasGroup final : public ComponentT<CanvasGroup>, public AlphaTarget {
 public:
  bool IsBehaviour() const override { return false; }
  float alpha() const { return alpha_; }
  float GetAlpha() const override { return alpha_; }
  void SetAlpha(float a) override;
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace eng::ui
