#include "engine/ui/DamageHistory.h"

namespace eng::ui {

void DamageHistory::Record(std::vector<PixelRect> drawn) {
  frames_[next_] = std::move(drawn);
  next_ = (next_ + 1) % kFrames;
  if (count_ < kFrames) ++count_;
}

std::vector<PixelRect> DamageHistory::ToRedraw(int age, std::vector<PixelRect> now,
                                               glm::ivec2 screen, int maxRects) const {
  const PixelRect whole{{0, 0}, screen};
  // A buffer `age` frames old holds a frame of ours only if that many were presented, and
  // misses the changes of the age - 1 frames presented after it.
  if (age <= 0 || age > count_) return {whole};
  for (int back = 1; back < age; ++back)
    now =
        UniteDamage(std::move(now), frames_[(next_ - back + kFrames) % kFrames], screen, maxRects);
  return now;
}

}  // namespace eng::ui
