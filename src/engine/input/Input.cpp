/*
 * Collects input events in a queue and turns them into one steady picture of the pointer and keys
 * per frame. The queue functions only append; BeginFrame applies what is due, and the getters read
 * the result until the next BeginFrame. Both the queue and the picture live in the current engine
 * context.
 */
#include "engine/input/Input.h"

#include <array>
#include <cctype>

#include "engine/core/EngineContext.h"

namespace eng {

namespace {
// The plain flags carry over from frame to frame, while the Down and Up flags hold for one frame
// only.
struct FrameInput {
  bool pointer = false, pointerDown = false, pointerUp = false;
  Vec2 position{0.0f};
  std::array<bool, static_cast<int>(Key::Count)> key{}, keyDown{}, keyUp{};
};
// The queue of events not yet delivered, and what this frame's polling made of them.
struct InputState {
  FrameInput frame;
  std::vector<Input::Event> queue;
};
InputState& State() { return EngineContext::Current().Get<InputState>(); }

// Where a key has two names, the first listed is the one KeyName returns: Key::Return gives
// "Return", not "Enter".
constexpr std::array<std::pair<std::string_view, Key>, 19> kNames{{
    {"Space", Key::Space}, {"Return", Key::Return}, {"Enter", Key::Return}, {"Escape", Key::Escape},
    {"Esc", Key::Escape},  {"Back", Key::Back},     {"F", Key::F},          {"F11", Key::F11},
    {"Left", Key::Left},   {"Right", Key::Right},   {"Up", Key::Up},        {"Down", Key::Down},
    {"P", Key::P},         {"M", Key::M},           {"R", Key::R},          {"N", Key::N},
    {"S", Key::S},         {"Tab", Key::Tab},       {"None", Key::None},
}};

int Index(Key k) { return static_cast<int>(k); }
}  // namespace

// Longer names must match exactly; only single letters ignore case. So "f" gives Key::F, but "f11"
// gives Key::None.
Key KeyFromName(std::string_view name) {
  for (auto& [n, k] : kNames)
    if (n == name) return k;
  // Accept single letters in either case.
  if (name.size() == 1) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    for (auto& [n, k] : kNames)
      if (n.size() == 1 && n[0] == c) return k;
  }
  return Key::None;
}

std::string_view KeyName(Key key) {
  for (auto& [n, k] : kNames)
    if (k == key) return n;
  return "None";
}

std::vector<Input::Event>& Input::Queue() { return State().queue; }

bool Input::GetMouseButtonDown(int b) { return b == 0 && State().frame.pointerDown; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && State().frame.pointerUp; }
bool Input::GetMouseButton(int b) { return b == 0 && State().frame.pointer; }
Vec2 Input::mousePosition() { return State().frame.position; }
bool Input::GetKeyDown(Key k) { return State().frame.keyDown[Index(k)]; }
bool Input::GetKeyUp(Key k) { return State().frame.keyUp[Index(k)]; }
bool Input::GetKey(Key k) { return State().frame.key[Index(k)]; }
// A pointer press counts as a key here too.
bool Input::anyKeyDown() {
  for (bool b : State().frame.keyDown)
    if (b) return true;
  return State().frame.pointerDown;
}

void Input::QueuePointer(Vec2 pixels, bool down) {
  Queue().push_back({down ? Event::PointerDown : Event::PointerUp, pixels, Key::None, 0});
}
void Input::QueuePointerMove(Vec2 pixels) {
  Queue().push_back({Event::PointerMove, pixels, Key::None, 0});
}
void Input::QueueKey(Key key, bool down) {
  Queue().push_back({down ? Event::KeyDown : Event::KeyUp, Vec2(0.0f), key, 0});
}
// The release carries a delay of 1: the next BeginFrame applies the press and lowers the delay to
// 0, and the one after applies the release.
void Input::QueueTap(Vec2 pixels) {
  Queue().push_back({Event::PointerDown, pixels, Key::None, 0});
  Queue().push_back({Event::PointerUp, pixels, Key::None, 1});
}

void Input::BeginFrame() {
  FrameInput& in = State().frame;
  in.pointerDown = in.pointerUp = false;
  in.keyDown.fill(false);
  in.keyUp.fill(false);
  // Delayed events are collected here in their old order and become the queue once the loop ends,
  // so the queue is not changed while it is walked.
  std::vector<Event> later;
  for (Event& e : Queue()) {
    if (e.delayFrames > 0) {
      --e.delayFrames;
      later.push_back(e);
      continue;
    }
    switch (e.kind) {
      case Event::PointerDown:
        in.position = e.pos;
        // A press and release due in the same frame set both pointerDown and pointerUp and leave
        // pointer false, so a quick click is still seen.
        in.pointer = in.pointerDown = true;
        break;
      case Event::PointerUp:
        in.position = e.pos;
        in.pointer = false;
        in.pointerUp = true;
        break;
      case Event::PointerMove:
        in.position = e.pos;
        break;
      case Event::KeyDown:
        in.key[Index(e.key)] = in.keyDown[Index(e.key)] = true;
        break;
      case Event::KeyUp:
        in.key[Index(e.key)] = false;
        in.keyUp[Index(e.key)] = true;
        break;
    }
  }
  Queue().swap(later);
}

// Drops held keys and waiting events alike without reporting any release.
void Input::Reset() {
  State().frame = FrameInput{};
  Queue().clear();
}

}  // namespace eng
