// A measuring aid, not part of the game: preloaded into podium-dash (or the bare window), it
// writes one line per GL draw, program link or binary load and buffer swap of the first frames,
// with the time it started (CLOCK_MONOTONIC, ms), the program in use and how long the call took.
// On a software driver a draw that takes milliseconds is one that compiled something (a program's
// first draw, a new blend or texture state). Build and use (bench/README.md, "Start-up"):
//   g++ -shared -fPIC -O2 -o /tmp/first_draws.so bench/first_draws_shim.cpp -ldl -lGLESv2
//   FIRST_DRAWS_OUT=/tmp/draws.txt LD_PRELOAD=/tmp/first_draws.so build/release/podium-dash ...
#include <GLES3/gl3.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int kFrames = 3;  // the frames written about
int frame = 0;
FILE* out = nullptr;

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Note(const char* call, double start, long detail) {
  if (frame >= kFrames) return;
  if (!out) {
    const char* path = std::getenv("FIRST_DRAWS_OUT");
    out = std::fopen(path ? path : "/tmp/first_draws.txt", "w");
    if (!out) return;
  }
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  std::fprintf(out, "frame %d at %.3f %s program %d (%ld) took %.3f ms\n", frame, start, call,
               program, detail, NowMs() - start);
}

template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  static auto real = Real<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
  const double start = NowMs();
  real(mode, count, type, indices);
  Note("glDrawElements", start, count);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  static auto real = Real<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
  const double start = NowMs();
  real(mode, first, count);
  Note("glDrawArrays", start, count);
}

void glLinkProgram(GLuint program) {
  static auto real = Real<void (*)(GLuint)>("glLinkProgram");
  const double start = NowMs();
  real(program);
  Note("glLinkProgram", start, program);
}

void glProgramBinary(GLuint program, GLenum format, const void* binary, GLsizei length) {
  static auto real = Real<void (*)(GLuint, GLenum, const void*, GLsizei)>("glProgramBinary");
  const double start = NowMs();
  real(program, format, binary, length);
  Note("glProgramBinary", start, program);
}

int SDL_GL_SwapWindow(void* window) {
  static auto real = Real<int (*)(void*)>("SDL_GL_SwapWindow");
  const double start = NowMs();
  const int result = real(window);
  Note("SDL_GL_SwapWindow", start, 0);
  ++frame;
  if (out) std::fflush(out);
  return result;
}
}
