#pragma once
// Sideways scrolling of the level map: a drag on the map strip moves it with the finger, a
// release flings it on with momentum that slows to a stop, the arrows glide it a level at a
// time, and it never passes the first or last level. A press that turns into a drag, or that
// only stops a glide, is not a tap on the level under it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace scenes {

class LevelMapScroll : public eng::ComponentT<LevelMapScroll> {
 public:
  /// The map that moves, and the strip a drag must start on.
  eng::Ref<eng::ui::RectTransform> map;
  eng::Ref<eng::ui::RectTransform> area;
  /// The map's x range in reference units: `minX` shows the last level, `maxX` the first.
  float minX = 0;
  float maxX = 0;

  static constexpr float kDragStart = 24;   // reference units a press moves before it drags
  static constexpr float kFriction = 3.5f;  // per second: a fling loses ~97% of its speed in 1 s
  static constexpr float kStopSpeed = 40;   // reference units per second: slower is at rest
  static constexpr float kGlideRate = 10;   // per second: how fast an arrow glide closes in
  static constexpr float kMaxFling = 9000;  // reference units per second

  void OnUpdate() override;

  /// Glides the map by `dx` reference units (the arrows), kept in range; glides add up.
  void GlideBy(float dx);
  /// Glides the map to x.
  void GlideTo(float x);
  /// Whether the press now ending is a tap on what lies under it: it neither dragged nor
  /// stopped a moving map.
  bool AcceptsTap() const { return !dragged_ && !stoppedMotion_; }
  /// The map's speed in reference units per second (0 at rest).
  float velocity() const { return velocity_; }
  bool dragging() const { return holding_ && dragged_; }

 private:
  void FollowFinger(float dt);
  void Coast(float dt);
  /// Sets the map's x, clamped; returns whether the clamp stopped it.
  bool MoveTo(float x);
  float MapX() const;
  float PixelsToUnits() const;

  bool holding_ = false;        // a press that started on the strip is held
  bool dragged_ = false;        // it has moved far enough to be a drag
  bool stoppedMotion_ = false;  // it caught the map while it moved
  bool gliding_ = false;        // an arrow glide towards target_ runs
  float target_ = 0;
  float velocity_ = 0;
  float pressX_ = 0;  // pixels
  float lastX_ = 0;   // pixels
  float wroteX_ = 0;  // the x this scroller last set, to notice moves made by others
};

}  // namespace scenes
