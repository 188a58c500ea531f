#pragma once
// AiCollisionCheck: on a computer runner's body — springs, the fail trigger, ropes and ladders —
// and the upkeep of its place badge.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace race {

class Player;

class AiCollisionCheck : public eng::ComponentT<AiCollisionCheck> {
 public:
  eng::Ref<Player> _player;
  eng::Ref<eng::Transform> pointer;
  float orgAiSpeed = 2;

  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnCollisionExit(const eng::Collision& collision) override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnUpdate() override;

 private:
  void Fall();
};

}  // namespace race
