// Preloaded into a windowed run, shows where its peak memory is reached: the heap bytes in use
// (malloc_usable_size of every live block, any thread) at their high point in each frame, and
// the process's VmHWM after each presented frame (SDL_GL_SwapWindow). At exit it prints the
// highest heap in use, each second's frame highs and every frame that raised VmHWM by more than
// half a MiB, to $HEAP_FRAMES_OUT or standard error. Measuring only (bench/README.md):
//   gcc -O2 -shared -fPIC -o /tmp/heap_frames.so bench/heap_frames.c -ldl
//   LD_PRELOAD=/tmp/heap_frames.so build/release/podium-dash --scene Game --seconds 10 ...
#define _GNU_SOURCE
#include <dlfcn.h>
#include <malloc.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

extern void* __libc_malloc(size_t);
extern void __libc_free(void*);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_memalign(size_t, size_t);

static _Atomic long inUse, frameHigh, runHigh;

static void Count(void* p) {
  if (!p) return;
  const long size = (long)malloc_usable_size(p);
  const long now = atomic_fetch_add(&inUse, size) + size;
  long high = atomic_load(&frameHigh);
  while (now > high && !atomic_compare_exchange_weak(&frameHigh, &high, now)) {
  }
}
static void Uncount(void* p) {
  if (p) atomic_fetch_sub(&inUse, (long)malloc_usable_size(p));
}

void* malloc(size_t n) {
  void* p = __libc_malloc(n);
  Count(p);
  return p;
}
void free(void* p) {
  Uncount(p);
  __libc_free(p);
}
void* calloc(size_t a, size_t b) {
  void* p = __libc_calloc(a, b);
  Count(p);
  return p;
}
void* realloc(void* old, size_t n) {
  Uncount(old);
  void* p = __libc_realloc(old, n);
  Count(p ? p : (n ? old : NULL));
  return p;
}
void* memalign(size_t align, size_t n) {
  void* p = __libc_memalign(align, n);
  Count(p);
  return p;
}
void* aligned_alloc(size_t align, size_t n) { return memalign(align, n); }
void* valloc(size_t n) { return memalign(4096, n); }
int posix_memalign(void** out, size_t align, size_t n) {
  void* p = __libc_memalign(align, n);
  if (!p) return 12;  // ENOMEM
  Count(p);
  *out = p;
  return 0;
}

enum { kMaxFrames = 20000 };
static long heapHigh[kMaxFrames], hwmKib[kMaxFrames];
static double at[kMaxFrames];
static int frames;
static double start;

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}
static long HwmKib(void) {
  FILE* f = fopen("/proc/self/status", "r");
  char line[256];
  long kib = 0;
  if (!f) return 0;
  while (fgets(line, sizeof line, f))
    if (!strncmp(line, "VmHWM:", 6)) kib = atol(line + 6);
  fclose(f);
  return kib;
}

__attribute__((constructor)) static void Start(void) { start = Now(); }

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  real(window);
  const long high = atomic_exchange(&frameHigh, atomic_load(&inUse));
  if (high > runHigh) runHigh = high;
  if (frames < kMaxFrames) {
    heapHigh[frames] = high;
    hwmKib[frames] = HwmKib();
    at[frames] = Now() - start;
    ++frames;
  }
}

__attribute__((destructor)) static void Report(void) {
  const char* path = getenv("HEAP_FRAMES_OUT");
  FILE* f = path ? fopen(path, "w") : stderr;
  if (!f) return;
  const long last = atomic_load(&frameHigh);
  const double mib = 1048576.0;
  fprintf(f,
          "heap in use: highest %.2f MiB (after the last frame %.2f); %d frames; VmHWM at exit "
          "%.1f MiB\n",
          (runHigh > last ? runHigh : last) / mib, last / mib, frames, HwmKib() / 1024.0);
  for (int i = 0, second = 0; i < frames; ++second) {
    long high = 0, low = -1;
    for (; i < frames && at[i] < second + 1; ++i) {
      if (heapHigh[i] > high) high = heapHigh[i];
      if (low < 0 || heapHigh[i] < low) low = heapHigh[i];
    }
    if (low >= 0)
      fprintf(f, "  second %d: frame highs %.2f..%.2f MiB\n", second, low / mib, high / mib);
  }
  if (frames) fprintf(f, "  frame 0 (%.2f s): VmHWM %.1f MiB\n", at[0], hwmKib[0] / 1024.0);
  for (int i = 1; i < frames; ++i)
    if (hwmKib[i] > hwmKib[i - 1] + 512)
      fprintf(f, "  frame %d (%.2f s): VmHWM +%.1f to %.1f MiB\n", i, at[i],
              (hwmKib[i] - hwmKib[i - 1]) / 1024.0, hwmKib[i] / 1024.0);
  if (f != stderr) fclose(f);
}
