/*
 * Moves the level map sideways from one per-frame update that either follows a held finger or lets
 * the map coast. Coasting is a glide to a target or a fling that loses speed, never both, as
 * starting a glide clears the speed. All movement goes through MoveTo, which clamps it and records
 * the position, so a mismatch on the next frame reveals a move from outside.
 */
#include "scenes/LevelMapScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace scenes {
namespace {

bool IsUnder(const eng::GameObject& obj, const eng::GameObject& ancestor) {
  for (const eng::GameObject* o = &obj; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

}  // namespace

void LevelMapScroll::OnUpdate() {
  if (!map) return;
  // Someone else placed the map (the handler centres the highest open level): follow it.
  if (MapX() != wroteX_) {
    gliding_ = false;
    velocity_ = 0;
    wroteX_ = MapX();
  }
  // Unscaled time keeps the map moving when game time is stopped. The cap limits a long frame:
  // even at 9000 units per second one step is at most 900.
  const float dt = std::min(eng::Time::unscaledDeltaTime(), 0.1f);
  const eng::Vec2 pointer = eng::Input::mousePosition();
  if (eng::Input::GetMouseButtonDown(0) && area && area->ScreenRect().Contains(pointer)) {
    holding_ = true;
    dragged_ = false;
    // Read before the motion is cleared below. A fling slower than 160 units per second does not
    // count, so a tap on a nearly still map is accepted.
    stoppedMotion_ = gliding_ || std::abs(velocity_) > kStopSpeed * 4;
    gliding_ = false;
    velocity_ = 0;
    pressX_ = lastX_ = pointer.x;
  }
  if (holding_ && !eng::Input::GetMouseButton(0)) holding_ = false;
  if (holding_)
    FollowFinger(dt);
  else
    Coast(dt);
}

void LevelMapScroll::FollowFinger(float dt) {
  const float x = eng::Input::mousePosition().x;
  const float perPixel = PixelsToUnits();
  if (!dragged_ && std::abs(x - pressX_) * perPixel >= kDragStart) {
    dragged_ = true;
    // The level button under the finger lets go, so the release does not open it.
    if (eng::ui::Selectable* held = eng::ui::EventSystem::pressed())
      if (IsUnder(held->gameObject(), map->gameObject())) held->SetPressState(false, false);
  }
  // Measured from the last frame, not from the press, so the map does not jump by the threshold
  // distance when the drag begins.
  const float dx = (x - lastX_) * perPixel;
  lastX_ = x;
  if (!dragged_) return;
  MoveTo(MapX() + dx);
  // The speed the finger had over the last few frames carries the fling.
  if (dt > 0) velocity_ = glm::mix(velocity_, std::clamp(dx / dt, -kMaxFling, kMaxFling), 0.5f);
}

void LevelMapScroll::Coast(float dt) {
  if (gliding_) {
    // Closes a share of the gap that depends on elapsed time, about 15% per frame at 60 frames per
    // second.
    const float x = MapX() + (target_ - MapX()) * (1 - std::exp(-kGlideRate * dt));
    if (MoveTo(std::abs(target_ - x) < 0.5f ? target_ : x) || MapX() == target_) gliding_ = false;
    return;
  }
  if (velocity_ == 0) return;
  if (MoveTo(MapX() + velocity_ * dt)) velocity_ = 0;
  velocity_ *= std::exp(-kFriction * dt);
  if (std::abs(velocity_) < kStopSpeed) velocity_ = 0;
}

// Counts from the pending target, so two quick presses of 200 from 0 aim for 400, if in range.
void LevelMapScroll::GlideBy(float dx) { GlideTo((gliding_ ? target_ : MapX()) + dx); }

void LevelMapScroll::GlideTo(float x) {
  target_ = std::clamp(x, minX, maxX);
  gliding_ = true;
  velocity_ = 0;
}

bool LevelMapScroll::MoveTo(float x) {
  const float clamped = std::clamp(x, minX, maxX);
  eng::Vec2 pos = map->anchoredPosition();
  pos.x = clamped;
  map->SetAnchoredPosition(pos);
  wroteX_ = clamped;
  return clamped != x;
}

float LevelMapScroll::MapX() const { return map->anchoredPosition().x; }

float LevelMapScroll::PixelsToUnits() const {
  const eng::ui::Canvas* canvas = eng::ui::Canvas::RootCanvasOf(map->gameObject());
  // Without a canvas one pixel is one unit; the floor prevents division by zero.
  return 1.0f / std::max(canvas ? canvas->scaleFactor() : 1.0f, 0.01f);
}

}  // namespace scenes
