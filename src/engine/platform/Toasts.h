#pragma once
// The toast queue: short messages shown one after another for a few real seconds each. The
// platform services add to it; the UI draws Toasts::Current().

#include <deque>
#include <string>

namespace eng {

struct Toast {
  std::string text;
  float timeLeft = 0;  // real seconds
};

class Toasts {
 public:
  /// Queues a message; at most kMaxQueued wait, the oldest waiting ones are dropped.
  static void Show(const std::string& text, float seconds = 2.0f);
  /// The toast on screen, or nullptr.
  static const Toast* Current();
  /// The one on screen first, then those waiting.
  static const std::deque<Toast>& All();
  /// Counts down the toast on screen by real seconds.
  static void Update(float realSeconds);
  static void Clear();

  static constexpr std::size_t kMaxQueued = 5;
};

}  // namespace eng
