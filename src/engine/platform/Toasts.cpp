/*
 * Runs a first-in, first-out toast queue held by the current engine context, in which only the
 * front toast counts down.
 */
#include "engine/platform/Toasts.h"

#include "engine/core/EngineContext.h"

#include <algorithm>

namespace eng {

namespace {
struct ToastQueue {
  std::deque<Toast> q;
};
std::deque<Toast>& Queue() { return EngineContext::Current().Get<ToastQueue>().q; }
}  // namespace

void Toasts::Show(const std::string& text, float seconds) {
  auto& q = Queue();
  q.push_back({text, seconds});
  // Keep the one on screen; drop the oldest of those waiting.
  while (q.size() > kMaxQueued + 1) q.erase(q.begin() + 1);
}

// Don't keep this pointer across Show, Update or Clear, which can remove toasts.
const Toast* Toasts::Current() { return Queue().empty() ? nullptr : &Queue().front(); }

const std::deque<Toast>& Toasts::All() { return Queue(); }

void Toasts::Update(float realSeconds) {
  auto& q = Queue();
  while (!q.empty() && realSeconds > 0) {
    Toast& t = q.front();
    // Time left over passes to the next toast: with 1 s and 2 s queued, an update of 1.5 s ends
    // the first and leaves the second 1.5 s.
    const float spent = std::min(t.timeLeft, realSeconds);
    t.timeLeft -= spent;
    realSeconds -= spent;
    if (t.timeLeft <= 0)
      q.pop_front();
    else
      break;
  }
  while (!q.empty() && q.front().timeLeft <= 0) q.pop_front();
}

void Toasts::Clear() { Queue().clear(); }

}  // namespace eng
