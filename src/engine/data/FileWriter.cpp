/*
 * Hands file contents from callers to one worker thread through a queue guarded by a mutex. One
 * condition wakes the worker for new files or for stopping, and the other wakes callers that wait
 * for the queue to drain.
 */
#include "engine/data/FileWriter.h"

#include <utility>

namespace eng {

FileWriter::~FileWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void FileWriter::Write(FileContents file) {
  {
    std::lock_guard lock(mutex_);
    bool replaced = false;
    // A file being written has already left the queue, so newer contents for its path are queued
    // and written after it.
    for (FileContents& waiting : queue_)
      if (waiting.path == file.path) {
        waiting.bytes = std::move(file.bytes);
        replaced = true;
      }
    if (!replaced) queue_.push_back(std::move(file));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void FileWriter::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::vector<std::string> FileWriter::TakeFailures() {
  std::lock_guard lock(mutex_);
  return std::exchange(failures_, {});
}

void FileWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Stopping still writes what was handed over: those are the caches of this run.
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;
    FileContents file = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    // The disk write runs unlocked, so Write never waits for it; busy_ keeps Flush waiting
    // meanwhile.
    lock.unlock();
    std::string error;
    const bool ok = WriteFileAtomically(file, &error);
    lock.lock();
    busy_ = false;
    if (!ok) failures_.push_back(std::move(error));
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace eng
