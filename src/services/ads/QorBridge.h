#pragma once
// QorBridge: the publisher service library's front door. Every advert, toast, more-games, store
// and channel request goes through its class-wide operations, which forward to the ad network
// controller or the service overlay when they exist. It keeps the interstitial pacing, the
// advance-advert alternation and the reward callback slot. A live component also takes the
// interstitial gap from each settings notification.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/image/Sprite.h"
#include "engine/ui/UiEvent.h"

class QorBridge : public eng::ComponentT<QorBridge> {
 public:
  // --- class-wide state (kept for the process, never stored) -------------------------------
  /// Base of every store link; the package id is appended.
  static inline std::string urlPlayStore = "https://play.google.com/store/apps/details?id=";
  /// The publisher's video channel page.
  static inline std::string urlChannel = "https://www.youtube.com/@podiumdashgames";
  /// Game time at which the last interstitial was let through.
  static inline double lastAdsShownedTime = 0;
  /// Minimum gap between interstitials, seconds (from the remote settings).
  static inline float delayInAds = 0;
  /// Interstitials let through so far.
  static inline int firstAdCount = 0;
  /// Reward callback of the current rewarded advert.
  static inline std::function<void()> callBack;
  /// ShowAdvanceAd calls so far.
  static inline int bigAdCount = 0;

  // --- adverts ---------------------------------------------------------------------------------
  /// An interstitial, when the pacing lets it through.
  static void ShowInterstitialAd();
  static void ShowInterstialAdOnlyText();
  /// Stores `callBack` (paid when the reward is earned), then asks for the rewarded video.
  static void ShowRewardedVideo(std::function<void()> callBack);
  static void ShowInterstitialRewardedVideo(std::function<void()> callBack);
  /// Called by the controller when a reward is earned: runs the stored callback.
  static void CallBackRewarded();
  static void CallBackIRewarded();
  static bool IsRewardAdsAvaialble();
  static void ShowOpenAd();
  static bool IsOpenAdAvailable();
  static void ShowBanner();
  static void ShowBanner(int adPostioin);
  static void HideBanner();
  static bool IsBannerVisible();
  static bool IsAdsDisable();
  // --- in-house adverts and pages ------------------------------------------------------------
  static void ShowBigAd();
  static bool IsBigAdVisible();
  /// The big advert on calls 1, 4, 7, ..., a paced interstitial otherwise.
  static void ShowAdvanceAd();
  static void ShowExitAds();
  static void HideExitAds();
  static void ShowMoreGames();
  static void ToastMessage(const std::string& msg);
  // --- links -------------------------------------------------------------------------------------
  /// The game's own store page.
  static void Rate();
  /// The publisher's channel with the subscribe prompt.
  static void ButtonYouTubeSubscribe();
  /// A sprite over a pixel copy of `fromTexture` (RGBA, whole picture, pivot at the centre).
  static eng::SpriteRef ConvertTextureToSprite(const eng::Image& fromTexture);

  /// Whether an interstitial asked for at game time `now` passes the pacing.
  static bool PacingAllows(double now);
  /// Process start values of the class-wide state (for tests and a fresh run).
  static void ResetState();

  // --- settings handler ------------------------------------------------------------------------
  void OnEnable() override;
  void OnDisable() override;
  /// Copies the interstitial gap from the settings record.
  void GameSettingsFetchNotifies(const std::string& msg);

 private:
  /// Pacing test and bookkeeping; true when the request goes on to the controller.
  static bool PassInterstitial();
  eng::ui::ListenerId subscription_ = 0;
};
