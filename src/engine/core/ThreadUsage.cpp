/*
 * Reads the calling thread's counters on Linux, and combines readings field by field in the
 * compound operators that the header's + and - build on.
 */
#include "engine/core/ThreadUsage.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <time.h>
#endif

namespace eng {

ThreadUsage& ThreadUsage::operator+=(const ThreadUsage& o) {
  cpuSeconds += o.cpuSeconds;
  waits += o.waits;
  preemptions += o.preemptions;
  minorFaults += o.minorFaults;
  return *this;
}

ThreadUsage& ThreadUsage::operator-=(const ThreadUsage& o) {
  cpuSeconds -= o.cpuSeconds;
  waits -= o.waits;
  preemptions -= o.preemptions;
  minorFaults -= o.minorFaults;
  return *this;
}

ThreadUsage ThreadUsageNow() {
  ThreadUsage u;
#if defined(__linux__)
  // The thread clock has nanoseconds; getrusage's own CPU times only microseconds.
  timespec ts{};
  // Seconds and nanoseconds are joined: 2 s and 500000000 ns give 2.5. Each call is checked
  // separately, so if one fails its fields stay zero and the other's are still filled.
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) == 0)
    u.cpuSeconds = double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
  rusage r{};
  if (getrusage(RUSAGE_THREAD, &r) == 0) {
    u.waits = r.ru_nvcsw;
    u.preemptions = r.ru_nivcsw;
    u.minorFaults = r.ru_minflt;
  }
#endif
  return u;
}

}  // namespace eng
