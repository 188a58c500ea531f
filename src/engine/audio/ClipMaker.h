#pragma once
// Makes the samples of lazy clips on a worker thread, in the order asked, so the game thread
// never waits for a synthesiser: a voice of a clip not made yet starts once it is.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/audio/AudioClip.h"

namespace eng {

class ClipMaker {
 public:
  ClipMaker() = default;
  /// Finishes the clip in hand and drops the rest.
  ~ClipMaker();
  ClipMaker(const ClipMaker&) = delete;
  ClipMaker& operator=(const ClipMaker&) = delete;

  /// Queues a clip whose samples are not made yet (the queue keeps it alive until then).
  void Make(const AudioClip& clip);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<AudioClip> queue_;
  bool stop_ = false;
  std::thread thread_;  // started by the first clip asked for
};

}  // namespace eng
