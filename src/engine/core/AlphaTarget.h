#pragma once
// Anything whose opacity tweens and animations can drive (images, texts, canvas groups, sprites).

namespace eng {

class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace eng
