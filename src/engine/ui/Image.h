#pragma once
// Image widget: a sprite (or a plain rectangle) tinted by a colour, optionally partly filled
// (horizontal, vertical or radial 360) by a fill amount kept within 0..1.

#include "engine/image/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

namespace eng::ui {

/// Where the filled part starts. Horizontal: Left / Right; vertical: Bottom / Top;
/// radial 360: Bottom, Right, Top, Left (the angle the filled arc grows from).
namespace FillOrigin {
inline constexpr int Left = 0, Right = 1;
inline constexpr int Bottom = 0, Top = 1;
inline constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;
}  // namespace FillOrigin

class Image final : public ComponentT<Image, Graphic> {
 public:
  const SpriteRef& sprite() const { return sprite_; }
  /// Null shows a plain rectangle of the colour.
  void SetSprite(SpriteRef s) { sprite_ = std::move(s); }

  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1 (NaN counts as 0).
  void SetFillAmount(float amount);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  /// Radial fills grow clockwise by default.
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }
  /// Keeps a picture's width-to-height ratio (shapes other than rectangles stay square) inside
  /// the rectangle, centred.
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

 private:
  SpriteRef sprite_;
  FillMethod fillMethod_ = FillMethod::None;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace eng::ui
