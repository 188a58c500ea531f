#pragma once
// The rectangles each of the last few presented frames drew again: a back buffer that is some
// frames old is brought up to date by drawing those too, not the whole screen.

#include <array>
#include <vector>

#include "engine/ui/DrawListDamage.h"

namespace eng::ui {

class DamageHistory {
 public:
  /// Frames remembered; a back buffer older than this is drawn whole.
  static constexpr int kFrames = 4;

  /// A frame was presented that drew `drawn` (the whole screen for a whole frame).
  void Record(std::vector<PixelRect> drawn);
  /// Forgets every frame (the window's pixels are unknown now).
  void Clear() { count_ = 0; }
  /// What to draw into a back buffer `age` presented frames old (0: unknown) so that it shows the
  /// frame whose own changes are `now`: `now` and what the frames since that buffer drew, merged;
  /// the whole screen when the age is unknown or older than what is remembered.
  std::vector<PixelRect> ToRedraw(int age, std::vector<PixelRect> now, glm::ivec2 screen,
                                  int maxRects = 8) const;

 private:
  std::array<std::vector<PixelRect>, kFrames> frames_;  // a ring, newest at next_ - 1
  int next_ = 0, count_ = 0;
};

}  // namespace eng::ui
