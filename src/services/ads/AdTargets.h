#pragma once
// What the publisher bridge forwards to: the ad network controller and the service overlay.
// Their components implement these interfaces and point `instance` at themselves when created;
// until one exists the bridge's calls do nothing.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The ad network controller as the bridge uses it.
class AdNetworkController {
 public:
  virtual ~AdNetworkController() = default;
  virtual void ShowInterstitialAd() = 0;
  virtual void ShowInterstitialAdOnlyText() = 0;
  virtual void ShowRewardedAd() = 0;
  virtual void ShowRewardedInterstitialAd() = 0;
  /// A rewarded-video object exists.
  virtual bool HasRewardedAd() const = 0;
  virtual void ShowAppOpenAd() = 0;
  virtual bool IsShowingAppOpenAd() const = 0;
  virtual bool HasAppOpenAd() const = 0;
  virtual void ShowBanner() = 0;
  virtual void ShowBanner(int adPostioin) = 0;
  /// Clears the banner's visible flag and result and destroys its view, when there is one.
  virtual void HideBanner() = 0;
  virtual bool IsBannerVisible() const = 0;
  virtual bool AdsDisabled() const = 0;

  /// The controller (a component).
  static inline eng::Ref<AdNetworkController> instance;
  /// The controller, or null while there is none.
  static AdNetworkController* Current() { return instance.Get(); }
  static void ResetState() { instance.Reset(); }
};

/// The service overlay (in-house adverts, more-games page, toasts) as the bridge uses it.
class ServiceOverlay {
 public:
  virtual ~ServiceOverlay() = default;
  virtual void ShowBigAd() = 0;
  virtual bool IsBigAdActive() const = 0;
  virtual void ShowExitAd() = 0;
  virtual void ShowBannerIfWasShowing() = 0;
  virtual void ShowMoreGames() = 0;
  virtual void ShowToastMsg(const std::string& msg) = 0;

  /// The overlay (a component).
  static inline eng::Ref<ServiceOverlay> instance;
  static ServiceOverlay* Current() { return instance.Get(); }
  static void ResetState() { instance.Reset(); }
};
