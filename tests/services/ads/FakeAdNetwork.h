/*
 * On creation each of the two components stores itself in the static instance pointer of its
 * interface, and calls made through that pointer then end in counters or in the toast list, which
 * a test reads back. The test steers the answers through two switches: payRewards for the reward
 * and hasOpenAd for the app-open advert.
 */
#pragma once
// A stand-in ad network controller and service overlay that count what the bridge asks of them.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/ads/AdTargets.h"
#include "services/ads/QorBridge.h"

namespace test {

class FakeAdNetwork : public eng::ComponentT<FakeAdNetwork>, public AdNetworkController {
 public:
  int interstitials = 0, textInterstitials = 0, rewarded = 0, openAds = 0;
  bool hasOpenAd = false;
  /// Pays the reward at once, as a watched-to-the-end video would.
  bool payRewards = false;

  void OnCreate() override { AdNetworkController::instance = this; }
  void ShowInterstitialAd() override { ++interstitials; }
  void ShowInterstitialAdOnlyText() override { ++textInterstitials; }
  void ShowRewardedAd() override {
    ++rewarded;
    // Counted first, so the callback already sees the raised count. Without payRewards the request
    // is recorded and nobody is paid.
    if (payRewards) QorBridge::CallBackRewarded();
  }
  // Shares its counter with ShowRewardedAd and pays nothing, even with payRewards set.
  void ShowRewardedInterstitialAd() override { ++rewarded; }
  bool HasRewardedAd() const override { return true; }
  void ShowAppOpenAd() override {
    ++openAds;
    // Showing uses the advert up, so HasAppOpenAd answers false until the test sets the flag
    // again.
    hasOpenAd = false;
  }
  bool IsShowingAppOpenAd() const override { return false; }
  bool HasAppOpenAd() const override { return hasOpenAd; }
  void ShowBanner() override {}
  void ShowBanner(int) override {}
  void HideBanner() override {}
  bool IsBannerVisible() const override { return false; }
  bool AdsDisabled() const override { return false; }
};

class FakeOverlay : public eng::ComponentT<FakeOverlay>, public ServiceOverlay {
 public:
  int bigAds = 0;
  std::vector<std::string> toasts;
  void OnCreate() override { ServiceOverlay::instance = this; }
  void ShowBigAd() override { ++bigAds; }
  bool IsBigAdActive() const override { return false; }
  void ShowExitAd() override {}
  void ShowBannerIfWasShowing() override {}
  void ShowMoreGames() override {}
  void ShowToastMsg(const std::string& msg) override { toasts.push_back(msg); }
};

}  // namespace test
