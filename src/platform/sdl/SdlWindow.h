#pragma once
// The desktop window: an SDL2 window with an OpenGL ES 3.0 context (high-DPI aware, vsync with a
// sleeping frame cap when vsync is missing), and its events turned into the engine's input
// (pointer pixels with the origin bottom left, keys) and app events (focus, pause).

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/sdl/BackBufferQuery.h"
#include "platform/sdl/FramePacer.h"

namespace eng {
class Engine;
}

namespace platform {

struct WindowOptions {
  std::string title = "Podium Dash";
  int width = 540;  // points; the drawable may have more pixels on high-DPI screens
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // no visible window (tests, benchmarks)
  int multisample = 4;  // anti-aliasing samples; falls back to none when refused
};

class SdlWindow {
 public:
  /// Opens the window and its GL context; null (with a log line saying how to run) on failure.
  static std::unique_ptr<SdlWindow> Create(const WindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Drawable size in pixels (what the renderer and the pointer use).
  glm::ivec2 drawableSize() const { return drawable_; }
  bool minimized() const { return minimized_; }
  bool hasFocus() const { return focused_; }
  bool quitRequested() const { return quit_; }
  bool vsync() const { return vsync_; }
  double refreshHz() const { return refreshHz_; }
  /// True once after the window's pixels may have been lost or resized (shown, exposed, resized,
  /// restored): the next frame must be drawn even if nothing in the game changed.
  bool TakeExposed() {
    const bool was = exposed_;
    exposed_ = false;
    return was;
  }

  /// Presented frames since the back buffer was drawn (1: it holds the last one), 0 if unknown;
  /// ask once per frame, before drawing.
  int BackBufferAge() const { return backBuffer_.Age(); }

  /// Handles every pending event; app events and input go to `engine`.
  void PollEvents(eng::Engine& engine);
  /// Sleeps until an event arrives or `seconds` pass (idle while minimised or paused).
  void WaitEvents(double seconds);
  /// Shows the drawn frame.
  void Present();
  /// Without working vsync (or with a cap), sleeps so frames come no faster than the display's
  /// refresh rate or `capHz`.
  void Pace(double capHz = 0);
  void ToggleFullscreen();
  SDL_Window* handle() const { return window_; }

 private:
  SdlWindow() = default;
  void HandleEvent(const SDL_Event& e, eng::Engine& engine);
  void HandleKey(const SDL_KeyboardEvent& key, eng::Engine& engine);
  void UpdateDrawableSize();
  /// A window position (points, origin top left) in drawable pixels, origin bottom left.
  glm::vec2 ToPixels(float x, float y) const;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  glm::ivec2 drawable_{0};
  glm::ivec2 points_{0};
  bool vsync_ = false;
  bool minimized_ = false;
  bool focused_ = true;
  bool quit_ = false;
  bool exposed_ = true;
  SDL_FingerID finger_ = 0;  // the primary touch while one is down
  bool fingerDown_ = false;
  double refreshHz_ = 60;
  BackBufferQuery backBuffer_;
  FramePacer pacer_;
};

}  // namespace platform
