#pragma once
// DangerForecast: where the dangers around a runner will be in the next moments, read from how
// each one moved over the last frame, as a player reads a turning sweeper or a rolling ball: a
// danger keeps moving as it just moved. Scripted players ask it whether a path meets one.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace eng {
class Collider;
class GameObject;
}  // namespace eng

namespace race {

class DangerForecast {
 public:
  /// Looks at the danger colliders of `layout` (and the balls rolling free) whose centre lies
  /// within `radius` of `centre`; call once a frame, `dt` game seconds after the previous call.
  void Observe(const eng::GameObject* layout, const glm::vec3& centre, float radius, float dt);

  /// The feet of a runner `dt` after the previous point of a path, from the next frame on.
  using Path = std::vector<glm::vec3>;
  /// The index of the first point of `path` (points one `frame` apart) at which a runner's body
  /// would touch a moving danger (or, with `still`, any danger); -1 when it touches none.
  int FirstHit(const Path& path, float frame, bool still = false) const;

 private:
  struct Track {
    const eng::Collider* collider = nullptr;  // compared, never followed: it may be gone
    glm::mat4 now{1.0f};
    glm::mat4 step{1.0f};  // the motion of the last observed interval
    float interval = 0;    // its length in seconds
    bool moving = false;
    bool sphere = false;
    glm::vec3 centre{0.0f};
    glm::vec3 half{0.0f};  // box half size, or the radius in x
  };
  static bool Touches(const Track& t, const glm::mat4& at, const glm::vec3& feet);
  const eng::GameObject* layout_ = nullptr;  // compared, never followed
  std::vector<eng::Ref<eng::Collider>> layoutDangers_;
  std::vector<Track> tracks_;
};

}  // namespace race
