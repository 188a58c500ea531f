#pragma once
// PlayerCollisionCheck: on the user's runner's body, turns trigger volumes (coins, the fail
// trigger, danger zones, ropes, ladders, tutorial marks) and contacts (barrels, spikes, spike
// balls, springs) into their effects, and puts the runner back on the route after a reset.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Rigidbody;
class GameObject;
}  // namespace eng

namespace race {

class Player;

class PlayerCollisionCheck : public eng::ComponentT<PlayerCollisionCheck> {
 public:
  eng::Ref<Player> _player;
  eng::Ref<eng::Rigidbody> rBody;

  void OnTriggerEnter(eng::Collider& other) override;
  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnCollisionExit(const eng::Collision& collision) override;
  /// Puts the runner back where it fell from (Player::PlaceOnRoute).
  void PlaceAtSafePoint();

 private:
  void TriggerChain(eng::GameObject& volume);
  void NamedVolumeRules(const std::string& name);
  void CollectCoin(eng::GameObject& coin);
  void DangerContact(eng::GameObject& obj, eng::Collider* collider);
  void RagdollBurst(float radius, const glm::vec3& hitPosition);
  /// The jolt and the stars of a knock-out (the effects skip it behind the pause page).
  void ShowKnockOut();
};

/// Whether `name` contains `text` (case-sensitive).
inline bool Contains(const std::string& name, const char* text) {
  return name.find(text) != std::string::npos;
}

}  // namespace race
