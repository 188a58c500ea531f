#pragma once
// What the calling thread has used so far: its CPU time and how often it left the CPU (waiting
// for something, or pre-empted by another thread) or faulted a page in. A frame timer subtracts
// two readings to tell a slow stretch of code from a thread that was not running.

namespace eng {

struct ThreadUsage {
  double cpuSeconds = 0;  // on the CPU, user and kernel
  long waits = 0;         // voluntary context switches: the thread blocked (a lock, a syscall)
  long preemptions = 0;   // involuntary ones: the scheduler gave its core to another thread
  long minorFaults = 0;   // pages mapped in without reading a disk

  ThreadUsage& operator+=(const ThreadUsage& o);
  ThreadUsage& operator-=(const ThreadUsage& o);
  friend ThreadUsage operator+(ThreadUsage a, const ThreadUsage& b) { return a += b; }
  friend ThreadUsage operator-(ThreadUsage a, const ThreadUsage& b) { return a -= b; }
};

/// The calling thread's usage since it started; all zero where the system cannot tell.
ThreadUsage ThreadUsageNow();

}  // namespace eng
