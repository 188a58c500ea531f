#pragma once
// What the window's back buffer holds when a frame starts, asked of the GL context's own window
// system (EGL or GLX): lets the renderer draw only what changed straight into the window.

namespace platform {

class BackBufferQuery {
 public:
  /// Finds out, for the GL context current now, how its window keeps its pixels across a swap.
  static BackBufferQuery ForCurrentContext();

  /// Presented frames since the back buffer was last drawn (1: it holds the last frame
  /// presented), or 0 when its content is unknown. Ask once per frame, before drawing.
  int Age() const;
  /// How the answer is found, for the log ("preserved pbuffer", "EGL buffer age", ...).
  const char* how() const { return how_; }

 private:
  enum class Kind { Unknown, Preserved, EglAge, GlxAge };
  using EglQuerySurface = unsigned (*)(void*, void*, int, int*);
  using EglGetCurrent = void* (*)();
  using EglGetCurrentSurface = void* (*)(int);
  using GlxGetCurrentDisplay = void* (*)();
  using GlxGetCurrentDrawable = unsigned long (*)();
  using GlxQueryDrawable = void (*)(void*, unsigned long, int, unsigned*);

  static bool FindEgl(BackBufferQuery& q);
  static bool FindGlx(BackBufferQuery& q);

  Kind kind_ = Kind::Unknown;
  const char* how_ = "unknown: every frame goes through the kept UI picture";
  EglGetCurrent eglGetCurrentDisplay_ = nullptr;
  EglGetCurrentSurface eglGetCurrentSurface_ = nullptr;
  EglQuerySurface eglQuerySurface_ = nullptr;
  GlxGetCurrentDisplay glxGetCurrentDisplay_ = nullptr;
  GlxGetCurrentDrawable glxGetCurrentDrawable_ = nullptr;
  GlxQueryDrawable glxQueryDrawable_ = nullptr;
};

}  // namespace platform
