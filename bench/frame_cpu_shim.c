// A measuring aid, not part of the game: preloaded into podium-dash (or the bare window), it
// writes one line per presented frame: the time of the swap (CLOCK_MONOTONIC, ms), the process's
// CPU time so far (all threads, ms) and the draw calls since the last swap. With
// FRAME_CPU_FINISH=1 it waits for each frame to be drawn before the swap, so each frame's CPU
// (its llvmpipe threads' shading included) is charged to that frame: SDL's offscreen driver
// draws into a pbuffer, whose swap sends nothing, so llvmpipe otherwise draws many frames at once
// when its queue fills up. Build and use (bench/README.md, "Menu CPU"):
//   gcc -O2 -shared -fPIC -o /tmp/frame_cpu.so bench/frame_cpu_shim.c -ldl -lGLESv2
//   FRAME_CPU_OUT=/tmp/frames.txt LD_PRELOAD=/tmp/frame_cpu.so build/release/podium-dash ...
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

void glFinish(void);

typedef void (*SwapFn)(void*);
typedef void (*DrawFn)(unsigned, int, unsigned, const void*);

static FILE* out;
static int draws;

static double NowMs(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

void glDrawElements(unsigned mode, int count, unsigned type, const void* indices) {
  static DrawFn real;
  if (!real) real = (DrawFn)dlsym(RTLD_NEXT, "glDrawElements");
  ++draws;
  real(mode, count, type, indices);
}

void SDL_GL_SwapWindow(void* window) {
  static SwapFn real;
  if (!real) {
    real = (SwapFn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    const char* path = getenv("FRAME_CPU_OUT");
    out = fopen(path ? path : "/tmp/frame_cpu.txt", "w");
  }
  if (getenv("FRAME_CPU_FINISH")) glFinish();
  real(window);
  if (out) {
    fprintf(out, "%.1f %.1f %d\n", NowMs(CLOCK_MONOTONIC), NowMs(CLOCK_PROCESS_CPUTIME_ID), draws);
    fflush(out);
  }
  draws = 0;
}
