/*
 * Turns change counts and times into one write signal per batch of changes.
 */
#include "engine/data/CacheSaveRule.h"

namespace eng {

bool CacheSaveRule::Due(std::uint64_t changes, double now) {
  if (changes != seen_) {
    // Only the first change after a write starts the `longest` wait; later ones restart `settle`
    // alone.
    if (seen_ == written_) firstUnwrittenAt_ = now;
    seen_ = changes;
    lastChangeAt_ = now;
  }
  if (seen_ == written_) return false;
  if (now - lastChangeAt_ < settle_ && now - firstUnwrittenAt_ < longest_) return false;
  written_ = seen_;
  return true;
}

}  // namespace eng
