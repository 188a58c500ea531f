/*
 * The classes fall into two groups by how they guard a show. Banner, interstitial and rewarded ads
 * have a LoadAd and wait for loaded_; rewarded interstitial and app-open ads have no load step and
 * allow one accepted show through used_. All of them keep a plain reference to the network, which
 * therefore must outlive them.
 */
#pragma once
// The sandbox network's ad objects, one class per format, as the controller holds them.

#include <memory>
#include <string>

#include "platform/sandbox/SandboxAdNetwork.h"

namespace platform {

class SandboxBannerView final : public ads::BannerView,
                                public std::enable_shared_from_this<SandboxBannerView> {
 public:
  SandboxBannerView(SandboxAdNetwork& net, std::string unitId, ads::AdPosition position);
  void LoadAd(const ads::AdRequest& request) override;
  void Show() override;
  void Hide() override;
  void SetPosition(ads::AdPosition position) override;
  void Destroy() override;

 private:
  SandboxAdNetwork& net_;
  std::string unitId_;
  ads::AdPosition position_;
  // Set by the first successful load and not cleared again, so the banner can be hidden and shown
  // repeatedly.
  bool loaded_ = false;
  bool shown_ = false;
  bool destroyed_ = false;
};

class SandboxInterstitialAd final : public ads::InterstitialAd,
                                    public std::enable_shared_from_this<SandboxInterstitialAd> {
 public:
  SandboxInterstitialAd(SandboxAdNetwork& net, std::string unitId);
  void LoadAd(const ads::AdRequest& request) override;
  // False after Destroy even when a load had succeeded, which also makes Show do nothing.
  bool IsLoaded() const override { return loaded_ && !destroyed_; }
  void Show() override;
  void Destroy() override { destroyed_ = true; }

 private:
  SandboxAdNetwork& net_;
  std::string unitId_;
  // Cleared when the network accepts a show, so each accepted show needs a fresh load.
  bool loaded_ = false;
  bool destroyed_ = false;
};

// Has no Destroy or destroyed_ flag: a load result is ignored only once the last owner has let go
// of the ad.
class SandboxRewardedAd final : public ads::RewardedAd,
                                public std::enable_shared_from_this<SandboxRewardedAd> {
 public:
  SandboxRewardedAd(SandboxAdNetwork& net, std::string unitId);
  void LoadAd(const ads::AdRequest& request) override;
  void Show() override;

 private:
  SandboxAdNetwork& net_;
  std::string unitId_;
  bool loaded_ = false;
};

class SandboxRewardedInterstitialAd final
    : public ads::RewardedInterstitialAd,
      public std::enable_shared_from_this<SandboxRewardedInterstitialAd> {
 public:
  SandboxRewardedInterstitialAd(SandboxAdNetwork& net, std::string unitId);
  void Show(std::function<void(const ads::Reward&)> onReward) override;

 private:
  SandboxAdNetwork& net_;
  std::string unitId_;
  // Goes from false to true once and is not reset; a further show needs a new object.
  bool used_ = false;
};

class SandboxAppOpenAd final : public ads::AppOpenAd,
                               public std::enable_shared_from_this<SandboxAppOpenAd> {
 public:
  SandboxAppOpenAd(SandboxAdNetwork& net, std::string unitId);
  void Show() override;
  void Destroy() override { destroyed_ = true; }

 private:
  SandboxAdNetwork& net_;
  std::string unitId_;
  bool used_ = false;
  bool destroyed_ = false;
};

}  // namespace platform
