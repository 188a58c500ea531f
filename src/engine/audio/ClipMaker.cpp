#include "engine/audio/ClipMaker.h"

#include <algorithm>

namespace eng {

ClipMaker::~ClipMaker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void ClipMaker::Make(const AudioClip& clip) {
  if (clip.ready()) return;
  {
    std::lock_guard lock(mutex_);
    if (std::find(queue_.begin(), queue_.end(), clip) != queue_.end()) return;
    queue_.push_back(clip);
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void ClipMaker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    const AudioClip clip = queue_.front();
    lock.unlock();
    clip.samples();  // a clip made meanwhile elsewhere returns at once
    lock.lock();
    queue_.pop_front();  // only now, so the same clip asked for again is not queued twice
  }
}

}  // namespace eng
