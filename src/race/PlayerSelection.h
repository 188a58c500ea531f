#pragma once
// On the user's runner: switches on the model of the selected character and hands its body, its
// place badge and its knock-out doll to the runner's Player.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace race {

class Player;

class PlayerSelection : public eng::ComponentT<PlayerSelection> {
 public:
  /// One model per character in roster order; each carries the physical "Body" child.
  std::vector<eng::Ref<eng::GameObject>> players;
  eng::Ref<Player> player;

  void OnCreate() override;
  /// The index the runner uses: the selected character, or 0 when there is no model for it.
  int UsedIndex() const;
};

}  // namespace race
