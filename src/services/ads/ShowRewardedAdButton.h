#pragma once
// Wires the button on its own object straight to the ad facade's rewarded video (the reward
// goes to whatever `AdManager::rewardType` was last set to).

#include "engine/core/Component.h"

class ShowRewardedAdButton : public eng::ComponentT<ShowRewardedAdButton> {
 public:
  void OnStart() override;
};
