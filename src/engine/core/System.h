#pragma once
// An engine system (physics, animators, tweens, UI, audio, renderer) plugs into fixed moments of
// the frame. Systems run in ascending `order` within each moment.

#include "engine/core/FramePart.h"

namespace eng {

class Component;
class Scene;

class System {
 public:
  virtual ~System() = default;
  /// Lower runs first within each moment.
  virtual int order() const { return 0; }
  /// What this system's render moment counts as when frames are timed (FrameTimer.h).
  virtual FramePart framePart() const { return FramePart::Logic; }
  /// Frame moment 2: input and app events.
  virtual void PollInput() {}
  /// Frame moment 4, once per frame before its physics steps (also when none runs).
  virtual void BeforeSteps() {}
  /// Frame moment 4, once per physics step after the per-step calls and step sequences.
  virtual void PhysicsStep(float /*dt*/) {}
  /// Frame moment 5, after the per-frame calls, sequences and delayed calls.
  virtual void Update(float /*dt*/) {}
  /// Frame moment 6, after the after-frame calls.
  virtual void LateUpdate() {}
  /// Frame moment 7.
  virtual void Render() {}
  /// A component is about to be destroyed.
  virtual void ComponentDestroyed(Component& /*c*/) {}
  /// A scene is about to be unloaded.
  virtual void SceneUnloading(Scene& /*s*/) {}
};

}  // namespace eng
