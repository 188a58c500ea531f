#pragma once
// Keeps the place badges above bunched runners readable: where badges would cover each other on
// screen, the user's stays put, the others rise a badge or two, and any left with no room hide
// until the runners spread out (never the user's or the leader's). Moves only the badges.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace race {

class Player;

class BadgeSpacer : public eng::ComponentT<BadgeSpacer> {
 public:
  /// Badge heights a crowded badge may rise above its own before it hides.
  static constexpr int kMaxLift = 2;

  void OnLateUpdate() override;

 private:
  struct Rest {
    eng::Ref<eng::Transform> badge;
    glm::vec3 local{0.0f};  // where the runner builder put it
  };
  struct Disc {
    glm::vec2 centre{0.0f};
    float radius = 0;
  };

  glm::vec3 RestOf(eng::Transform& badge);
  void Place(Player& runner, bool mustShow);
  bool Covers(const Disc& d) const;

  std::vector<Rest> rests_;
  std::vector<Player*> order_;
  std::vector<Disc> placed_;
};

}  // namespace race
