/*
 * Opens an SDL window with an OpenGL ES context, turns its events into engine input and paces its
 * frames. Events run from PollEvents through HandleEvent and end in the eng::Input queue, in the
 * engine's pause and focus queue, or in flags such as quit_ and exposed_ that the caller reads.
 * Pointer positions are converted with the two sizes that UpdateDrawableSize stores, so a size
 * change has to refresh them before later pointer events are handled. Present swaps the buffers,
 * and Pace sleeps when vsync alone does not set the rate.
 */
#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform.h"

namespace platform {
namespace {

// Keypad Enter counts as Return and the Android back button as Escape. Keys without an entry give
// None, which HandleKey does not queue.
eng::Key MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_SPACE:
      return eng::Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return eng::Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return eng::Key::Escape;
    case SDLK_f:
      return eng::Key::F;
    case SDLK_F11:
      return eng::Key::F11;
    case SDLK_LEFT:
      return eng::Key::Left;
    case SDLK_RIGHT:
      return eng::Key::Right;
    case SDLK_UP:
      return eng::Key::Up;
    case SDLK_DOWN:
      return eng::Key::Down;
    case SDLK_p:
      return eng::Key::P;
    case SDLK_m:
      return eng::Key::M;
    case SDLK_r:
      return eng::Key::R;
    case SDLK_n:
      return eng::Key::N;
    case SDLK_s:
      return eng::Key::S;
    case SDLK_TAB:
      return eng::Key::Tab;
    default:
      return eng::Key::None;
  }
}

// Makes one attempt at a window and context with the given sample count. The GL attributes come
// first because SDL reads them when it creates the window and context; setting them later would
// have no effect on either. On failure both references are null again, so the caller can simply
// try once more with other settings.
bool OpenContext(SDL_Window*& window, SDL_GLContext& context, const WindowOptions& o, int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Set even for zero samples: SDL keeps attributes between attempts, so the retry without
  // anti-aliasing must clear what the first attempt asked for.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            o.width, o.height, flags);
  if (!window) return false;
  context = SDL_GL_CreateContext(window);
  if (context) return true;
  SDL_DestroyWindow(window);
  window = nullptr;
  return false;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options) {
  // Touches come as touches only; the mouse stays the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    eng::Log::Error(
        "no display to open a window on ({}). SDL_VIDEODRIVER=offscreen draws without one "
        "(for --screenshot), --headless runs without a window",
        SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  bool ok = OpenContext(w->window_, w->context_, options, options.multisample);
  // A display that refuses multisampling often still gives a plain context, so a second attempt
  // asks for none.
  if (!ok && options.multisample > 0) ok = OpenContext(w->window_, w->context_, options, 0);
  if (!ok) {
    eng::Log::Error("no OpenGL ES 3.0 context ({}); try SDL_VIDEODRIVER=offscreen or xvfb-run",
                    SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  const char* driver = SDL_GetCurrentVideoDriver();
  // These drivers have no real screen whose refresh could hold a frame back, so vsync stays off
  // for them and Pace does the waiting.
  bool virtualDriver =
      driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
  // Vsync counts as working only if the driver accepts the interval and also reports it back as 1.
  // Otherwise Pace would return early and frames would run unthrottled.
  w->vsync_ = options.vsync && !virtualDriver && SDL_GL_SetSwapInterval(1) == 0 &&
              SDL_GL_GetSwapInterval() == 1;
  if (!w->vsync_) SDL_GL_SetSwapInterval(0);
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(w->window_);
  // SDL reports a refresh rate of 0 when it is unknown; refreshHz_ then keeps its default of 60,
  // so Pace never divides by zero.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    w->refreshHz_ = mode.refresh_rate;
  // Has to come after SDL_GL_MakeCurrent, as it asks about the current context.
  w->backBuffer_ = BackBufferQuery::ForCurrentContext();
  eng::Log::Info("window back buffer: {}", w->backBuffer_.how());
  w->UpdateDrawableSize();
  return w;
}

SdlWindow::~SdlWindow() {
  // The context goes before the window it was created for, and SDL's video part is shut down last.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Reads the size in pixels and in window points, which differ on high-DPI screens. Both are raised
// to at least 1, so ToPixels never divides by zero, even when a window reports an empty size.
void SdlWindow::UpdateDrawableSize() {
  SDL_GL_GetDrawableSize(window_, &drawable_.x, &drawable_.y);
  SDL_GetWindowSize(window_, &points_.x, &points_.y);
  drawable_ = glm::max(drawable_, glm::ivec2(1));
  points_ = glm::max(points_, glm::ivec2(1));
  eng::Platform::SetScreenSize(drawable_.x, drawable_.y);
}

// With 540x960 points and 1080x1920 pixels the scale is 2, so the point (100, 200) becomes (200,
// 1920 - 400) = (200, 1520).
glm::vec2 SdlWindow::ToPixels(float x, float y) const {
  glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(points_);
  return {x * scale.x, static_cast<float>(drawable_.y) - y * scale.y};
}

void SdlWindow::PollEvents(eng::Engine& engine) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, engine);
}

void SdlWindow::WaitEvents(double seconds) {
  // With no event to fill, SDL only waits; the event stays queued for PollEvents.
  SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(seconds * 1000)));
}

void SdlWindow::HandleKey(const SDL_KeyboardEvent& key, eng::Engine& /*engine*/) {
  // Auto-repeat of a held key is dropped, so one press gives one key down, one tap and one
  // fullscreen switch.
  if (key.repeat) return;
  const bool down = key.type == SDL_KEYDOWN;
  eng::Key k = MapKey(key.keysym.sym);
  // Only the press toggles; reacting to the release too would switch straight back. F11 is still
  // queued as a key below.
  if (k == eng::Key::F11 && down) ToggleFullscreen();
  if (k != eng::Key::None) eng::Input::QueueKey(k, down);
  // Space and Enter tap the middle of the screen, like a finger would.
  if (k == eng::Key::Space || k == eng::Key::Return)
    eng::Input::QueuePointer(glm::vec2(drawable_) * 0.5f, down);
}

void SdlWindow::HandleEvent(const SDL_Event& e, eng::Engine& engine) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      engine.QueuePause(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      engine.QueuePause(false);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // One resize by the user can arrive as both events; handling it twice only reads the same
        // sizes again.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateDrawableSize();
          exposed_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          exposed_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          engine.QueueFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          engine.QueueFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // Pause and resume are queued only when minimized_ changes. The shown event of a window
          // that was never minimised therefore sends no stray resume.
          if (!minimized_) engine.QueuePause(true);
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          if (minimized_) engine.QueuePause(false);
          minimized_ = false;
          exposed_ = true;
          UpdateDrawableSize();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(e.key, engine);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Mouse events that SDL makes up from touches are skipped, since the finger cases below
      // already queue those touches.
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        eng::Input::QueuePointer(
            ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
            e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        eng::Input::QueuePointerMove(
            ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Only the first finger down is the pointer, as on a phone with one-finger play.
      const SDL_TouchFingerEvent& f = e.tfinger;
      // A second finger is ignored while the first is down, and it does not take over when the
      // first lifts: its motion and release find fingerDown_ false and leave here. It must touch
      // down anew to become the pointer.
      if (e.type == SDL_FINGERDOWN && !fingerDown_) {
        fingerDown_ = true;
        finger_ = f.fingerId;
      } else if (!fingerDown_ || f.fingerId != finger_) {
        break;
      }
      // Finger positions run from 0 to 1 with the origin top left, so they scale by the drawable
      // size directly: (0.25, 0.25) on 1080x1920 is pixel (270, 1440).
      glm::vec2 px(f.x * static_cast<float>(drawable_.x),
                   (1.0f - f.y) * static_cast<float>(drawable_.y));
      if (e.type == SDL_FINGERMOTION) {
        eng::Input::QueuePointerMove(px);
      } else {
        eng::Input::QueuePointer(px, e.type == SDL_FINGERDOWN);
        if (e.type == SDL_FINGERUP) fingerDown_ = false;
      }
      break;
    }
    default:
      break;
  }
}

void SdlWindow::Present() { SDL_GL_SwapWindow(window_); }

void SdlWindow::Pace(double capHz) {
  if (vsync_ && capHz <= 0) return;
  // No vsync (or a lower cap): sleep to the next frame time rather than spin.
  double hz = capHz > 0 ? capHz : refreshHz_;
  auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / hz));
  const auto next = pacer_.Next(std::chrono::steady_clock::now(), period);
  if (next > std::chrono::steady_clock::now()) std::this_thread::sleep_until(next);
}

void SdlWindow::ToggleFullscreen() {
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes the plain fullscreen bit, so this is true in either
  // fullscreen mode.
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  UpdateDrawableSize();
}

}  // namespace platform
