#pragma once
// One background thread that runs posted tasks in order, the way an ad SDK delivers some of its
// callbacks. WaitIdle lets the main thread wait until everything posted so far has run, so a
// callback posted in one frame has always queued its work by the next.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class WorkerThread {
 public:
  WorkerThread();
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  void Post(std::function<void()> task);
  /// Blocks until every task posted before the call has finished.
  void WaitIdle();
  /// Whether the caller runs on this worker.
  bool OnWorker() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace platform
