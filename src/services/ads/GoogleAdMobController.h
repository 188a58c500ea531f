#pragma once
// GoogleAdMobController: the one component that talks to the advertising SDK. It keeps one ad
// object and one result state per format, starts adverts once the remote settings allow them,
// loads each format again after it was shown, closed or failed (load failures on a retry timer),
// and pays earned rewards through the publisher bridge. The game reaches it only via QorBridge.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/ads/AdSdk.h"
#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"
#include "services/ads/AdSettings.h"
#include "services/ads/AdTargets.h"
#include "services/ads/eEventResult.h"

class GoogleAdMobController : public eng::ComponentT<GoogleAdMobController>,
                              public AdNetworkController {
 public:
  // --- class-wide unit-id slots --------------------------------------------------------------
  static inline std::string android_Banner_Id;
  static inline std::string android_Interstitial_Id;
  static inline std::string android_Interstitial_Id_Only_Text;
  static inline std::string android_Rewarded_Interstitial_Id;
  static inline std::string android_Rewarded_Id;
  static inline std::string android_OpenAd_Id;
  /// Unit ids, test units, keyword and test device of this build (set before the component is
  /// created; the slots take the production units from it).
  static void ApplySettings(const AdSettings& settings);
  /// Back to the built-in settings (for tests and a fresh run).
  static void ResetState();
  static const AdSettings& Settings() { return settings_; }

  /// Texts of the events the SDK callbacks are turned into.
  static constexpr const char* kLoaded = "Loaded";
  static constexpr const char* kFailedToLoad = "FailedToLoad";
  static constexpr const char* kFailedToShow = "FailedToShow";
  static constexpr const char* kClosed = "Closed";
  static constexpr const char* kOpening = "Opening";
  static constexpr const char* kRewarded = "Rewarded";
  static constexpr const char* kNotReadyToast = "Rewarded ad is not ready yet.";

  // --- per component ---------------------------------------------------------------------------
  /// Test mode: four slots take the network's test units when the component is created.
  bool useTestAds = true;
  bool disableAds = false;
  std::shared_ptr<ads::BannerView> bannerView;
  std::shared_ptr<ads::InterstitialAd> interstitialAd;
  std::shared_ptr<ads::InterstitialAd> interstitalAdOT;
  std::shared_ptr<ads::RewardedAd> rewardedAd;
  bool requestOnlyText = true;
  bool requestRVI = true;
  int bannerPos = static_cast<int>(ads::AdPosition::Bottom);
  bool isBannerVisible = false;
  eEventResult resultBanner = eEventResult::none;
  eEventResult resultInt = eEventResult::none;
  eEventResult resultIntOT = eEventResult::none;
  eEventResult resultIRV = eEventResult::none;
  eEventResult resultRV = eEventResult::none;
  /// The application's version text that `disableAdsVersions` is compared with.
  std::string versionText;

  GoogleAdMobController();
  GoogleAdMobController(const GoogleAdMobController& other);

  // Written by SDK callbacks on a worker thread, hence behind a lock.
  std::shared_ptr<ads::RewardedInterstitialAd> rewardedInterstitialAd() const;
  std::shared_ptr<ads::AppOpenAd> appOpenAd() const;
  bool isShowingAppOpenAd() const { return shared_->isShowingAppOpenAd.load(); }

  // --- lifecycle -------------------------------------------------------------------------------
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// The end of a pause shows the app-open advert.
  void OnApplicationPause(bool paused) override;

  // --- settings and start ----------------------------------------------------------------------
  void ServerCallBack(const std::string& msg);
  void StartAds();
  ads::AdRequest CreateAdRequest() const;

  // --- requests --------------------------------------------------------------------------------
  void RequestBannerAd();
  void RequestAndLoadInterstitialAd();
  void RequestAndLoadInterstitialAdOnlyText();
  void RequestAndLoadRewardedAd();
  void RequestAndLoadRewardedInterstitialAd();
  void RequestAndLoadAppOpenAd();
  /// The request rule of each format (also the retry timers' targets).
  void DoBannerAction();
  void DoActionInt();
  void DoActionIntOT();
  void DoActionRV();
  void DoActionIRV();

  // --- events ----------------------------------------------------------------------------------
  void OnAdBanner(const std::string& id);
  void OnAdInt(const std::string& id);
  void OnAdIntOT(const std::string& id);
  void OnAdRV(const std::string& id);
  void OnAdIRV(const std::string& id);

  // --- showing (AdNetworkController) -----------------------------------------------------------
  void ShowBanner() override;
  void ShowBanner(int adPosition) override;
  void DestroyBannerAd();
  void HideBanner() override { DestroyBannerAd(); }
  bool IsBannerVisible() const override { return isBannerVisible; }
  void ShowInterstitialAd() override;
  void ShowInterstitialAdOnlyText() override;
  void DestroyInterstitialAd();
  void DestroyInterstitialAdOnlyText();
  void ShowRewardedAd() override;
  void ShowRewardedInterstitialAd() override;
  bool IsRewardAdsAvaialble() const { return rewardedAd != nullptr; }
  bool HasRewardedAd() const override { return IsRewardAdsAvaialble(); }
  void ShowAppOpenAd() override;
  bool IsOpenAdAvailable() const { return !isShowingAppOpenAd() && appOpenAd() != nullptr; }
  bool IsShowingAppOpenAd() const override { return isShowingAppOpenAd(); }
  bool HasAppOpenAd() const override { return appOpenAd() != nullptr; }
  bool AdsDisabled() const override { return disableAds; }
  void OpenAdInspector();

 private:
  /// What SDK callbacks on a worker thread touch.
  struct Shared {
    mutable std::mutex mutex;
    std::shared_ptr<ads::RewardedInterstitialAd> rewardedInterstitialAd;
    std::shared_ptr<ads::AppOpenAd> appOpenAd;
    std::atomic<bool> isShowingAppOpenAd{false};
  };

  /// The SDK plugged into the engine, or null.
  static ads::AdSdk* Sdk();
  /// The request rule: requests when `state` allows it, setting it to `requested` first.
  template <class Request>
  void RequestIfAllowed(eEventResult& state, Request request);
  /// The common part of the five event handlers; true when the event was "FailedToLoad".
  bool ApplyEvent(const std::string& id, eEventResult& state);
  using EventHandler = void (GoogleAdMobController::*)(const std::string&);
  void AttachInterstitialEvents(ads::InterstitialAd& ad, EventHandler on);

  static inline AdSettings settings_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  eng::ui::ListenerId subscription_ = 0;
};
