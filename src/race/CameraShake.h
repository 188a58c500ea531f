#pragma once
// CameraShake: a short, decaying jolt of the camera (a knock-out). It moves the camera only
// across the view, never towards the runner, and ends at exactly no offset.

#include <glm/glm.hpp>

namespace race {

class CameraShake {
 public:
  static constexpr float kDuration = 0.35f;  // seconds from a kick to stillness

  /// Starts a shake of `amplitude` world units; a smaller kick never weakens a running one.
  void Kick(float amplitude);
  /// Moves the shake on by `dt` seconds of race time (0 holds it where it is).
  void Advance(float dt);
  /// Ends the shake at once.
  void Stop();
  /// The offset now, in the camera's own frame (x right, y up, z 0).
  glm::vec3 Offset() const;
  /// The current strength in world units; 0 once the shake is over.
  float amplitude() const;
  bool active() const { return peak_ > 0; }

 private:
  float peak_ = 0;
  float elapsed_ = 0;
};

}  // namespace race
