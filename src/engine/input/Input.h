#pragma once
// Input of one frame: the primary pointer (mouse or first finger) and keys. Platforms and the
// scripted-input and driver paths queue raw events; InputSystem applies them at frame moment 2,
// so everything reads the same values for the whole frame. Pointer positions are in pixels
// with the origin at the bottom left of the screen.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "engine/core/Transform.h"

namespace eng {

enum class Key {
  None,
  Space,
  Return,
  Escape,
  Back,
  F,
  F11,
  Left,
  Right,
  Up,
  Down,
  P,
  M,
  R,
  N,
  S,
  Tab,
  Count
};

/// The key named "Space", "Return"/"Enter", "Escape"/"Esc", "Back", "F", "F11", ... or Key::None.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

class Input {
 public:
  /// Primary pointer went down this frame (button 0 only).
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetMouseButton(int button);
  /// Pointer position in pixels, origin bottom left.
  static Vec2 mousePosition();
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static bool GetKey(Key key);
  static bool anyKeyDown();

  // --- fed by platforms, scripted input and the driver ------------------------------------
  /// Queues a pointer press or release at a pixel position (origin bottom left).
  static void QueuePointer(Vec2 pixels, bool down);
  static void QueuePointerMove(Vec2 pixels);
  static void QueueKey(Key key, bool down);
  /// A tap: press this frame, release the next (so both are seen as separate frames).
  static void QueueTap(Vec2 pixels);

  /// Applies the queued events as this frame's input (called by InputSystem).
  static void BeginFrame();
  static void Reset();

  /// A queued input event, applied at the input moment of a later frame.
  struct Event {
    enum Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp } kind;
    Vec2 pos{0.0f};
    Key key = Key::None;
    int delayFrames = 0;
  };

 private:
  static std::vector<Event>& Queue();
};

/// Applies queued input at the input moment of each frame.
class InputSystem : public System {
 public:
  int order() const override { return -100; }
  void PollInput() override { Input::BeginFrame(); }
};

}  // namespace eng
