/*
 * Publishes itself through AdNetworkController::instance when created, so flow code that goes
 * through that pointer reaches it. Both rewarded calls invoke the bridge's callback before they
 * return, while interstitials are just counted and the other requests do nothing.
 */
#pragma once
// An ad network for the flow tests: every rewarded video is watched to the end at once.

#include "engine/core/Component.h"
#include "services/ads/AdTargets.h"
#include "services/ads/QorBridge.h"

namespace test {

class FlowAdNetwork : public eng::ComponentT<FlowAdNetwork>, public AdNetworkController {
 public:
  int interstitials = 0;
  void OnCreate() override { AdNetworkController::instance = this; }
  void ShowInterstitialAd() override { ++interstitials; }
  void ShowInterstitialAdOnlyText() override {}
  // The callback runs inside this call, so the caller must have set up whatever the reward pays
  // for before asking.
  void ShowRewardedAd() override { QorBridge::CallBackRewarded(); }
  void ShowRewardedInterstitialAd() override { QorBridge::CallBackRewarded(); }
  bool HasRewardedAd() const override { return true; }
  void ShowAppOpenAd() override {}
  bool IsShowingAppOpenAd() const override { return false; }
  bool HasAppOpenAd() const override { return false; }
  void ShowBanner() override {}
  void ShowBanner(int) override {}
  void HideBanner() override {}
  bool IsBannerVisible() const override { return false; }
  bool AdsDisabled() const override { return false; }
};

}  // namespace test
