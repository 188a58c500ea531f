#pragma once
// Writes whole files on a thread of its own, so a frame never waits for storage (a phone's flash
// can stall a write for tens of milliseconds). Each file is replaced atomically; contents handed
// over for a file whose older contents still wait replace them. Failures are kept for the owner's
// thread to report: the log belongs to the game thread.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/AtomicFile.h"

namespace eng {

class FileWriter {
 public:
  FileWriter() = default;
  /// Finishes every write handed over.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void Write(FileContents file);
  /// Blocks until every write handed over so far has been done or has failed.
  void Flush();
  /// What failed since the last call, one line each.
  std::vector<std::string> TakeFailures();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<FileContents> queue_;
  std::vector<std::string> failures_;
  bool busy_ = false, stop_ = false;
  std::thread thread_;  // started by the first write
};

}  // namespace eng
