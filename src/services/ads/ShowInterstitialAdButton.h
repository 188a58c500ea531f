#pragma once
// Wires the button on its own object straight to the ad facade's interstitial.

#include "engine/core/Component.h"

class ShowInterstitialAdButton : public eng::ComponentT<ShowInterstitialAdButton> {
 public:
  void OnStart() override;
};
