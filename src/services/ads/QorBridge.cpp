/*
 * Gives the game one set of calls for adverts, toasts and links, and passes them to the ad
 * controller or the service overlay if one is registered. Both kinds of interstitial go through
 * one pacing check, so showing either delays the other. Both rewarded formats share one stored
 * callback, which the controller triggers through CallBackRewarded or CallBackIRewarded when a
 * reward is earned. While enabled, the component listens for fetched settings and takes the pacing
 * delay from them.
 */
#include "services/ads/QorBridge.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform.h"
#include "engine/time/Time.h"
#include "services/ads/AdTargets.h"
#include "services/publisher/QorSettings.h"

namespace {
AdNetworkController* Controller() { return AdNetworkController::Current(); }
ServiceOverlay* Overlay() { return ServiceOverlay::Current(); }
}  // namespace

bool QorBridge::PacingAllows(double now) {
  // The first interstitial passes whatever the time. After that, with the last one at 100 and a
  // delay of 30, a call at 129 is refused and one at 130 passes.
  return firstAdCount == 0 || now >= lastAdsShownedTime + delayInAds;
}

bool QorBridge::PassInterstitial() {
  const double now = eng::Time::time();
  if (!PacingAllows(now)) return false;
  // The gap starts now even when the controller has nothing loaded and only starts a load.
  ++firstAdCount;
  lastAdsShownedTime = now;
  return true;
}

void QorBridge::ShowInterstitialAd() {
  AdNetworkController* c = Controller();
  // The controller is tested first because PassInterstitial starts a new gap when it succeeds; a
  // call made without a controller must not use that up.
  if (c && PassInterstitial()) c->ShowInterstitialAd();
}

void QorBridge::ShowInterstialAdOnlyText() {
  AdNetworkController* c = Controller();
  if (c && PassInterstitial()) c->ShowInterstitialAdOnlyText();
}

void QorBridge::ShowRewardedVideo(std::function<void()> callBack_) {
  AdNetworkController* c = Controller();
  if (!c) return;
  // There is a single slot, so a newer request replaces the callback of an earlier one, whichever
  // rewarded format it came from. Without a controller the earlier callback stays.
  callBack = std::move(callBack_);
  c->ShowRewardedAd();
}

void QorBridge::ShowInterstitialRewardedVideo(std::function<void()> callBack_) {
  AdNetworkController* c = Controller();
  if (!c) return;
  callBack = std::move(callBack_);
  c->ShowRewardedInterstitialAd();
}

void QorBridge::CallBackRewarded() {
  // A copy, so a callback that asks for the next video cannot pull itself from under its feet.
  if (auto fn = callBack) fn();
}

void QorBridge::CallBackIRewarded() { CallBackRewarded(); }

bool QorBridge::IsRewardAdsAvaialble() {
  AdNetworkController* c = Controller();
  // True once a rewarded object exists, even while it is still loading, so ShowRewardedVideo may
  // still answer with the not-ready toast.
  return c && c->HasRewardedAd();
}

void QorBridge::ShowOpenAd() {
  if (AdNetworkController* c = Controller()) c->ShowAppOpenAd();
}

bool QorBridge::IsOpenAdAvailable() {
  AdNetworkController* c = Controller();
  return c && !c->IsShowingAppOpenAd() && c->HasAppOpenAd();
}

void QorBridge::ShowBanner() {
  if (AdNetworkController* c = Controller()) c->ShowBanner();
}

void QorBridge::ShowBanner(int adPostioin) {
  if (AdNetworkController* c = Controller()) c->ShowBanner(adPostioin);
}

void QorBridge::HideBanner() {
  if (AdNetworkController* c = Controller()) c->HideBanner();
}

bool QorBridge::IsBannerVisible() {
  AdNetworkController* c = Controller();
  return c && c->IsBannerVisible();
}

bool QorBridge::IsAdsDisable() {
  AdNetworkController* c = Controller();
  return c && c->AdsDisabled();
}

void QorBridge::ShowBigAd() {
  if (ServiceOverlay* o = Overlay()) o->ShowBigAd();
}

bool QorBridge::IsBigAdVisible() {
  ServiceOverlay* o = Overlay();
  return o && o->IsBigAdActive();
}

void QorBridge::ShowAdvanceAd() {
  // Counts 0, 3 and 6 give the big advert, while 1, 2, 4 and 5 give an interstitial. The count
  // rises even when pacing refuses the interstitial or no overlay exists.
  if (bigAdCount == 0 || bigAdCount % 3 == 0)
    ShowBigAd();
  else
    ShowInterstitialAd();
  ++bigAdCount;
}

void QorBridge::ShowExitAds() {
  if (ServiceOverlay* o = Overlay()) o->ShowExitAd();
}

void QorBridge::HideExitAds() {
  if (ServiceOverlay* o = Overlay()) o->ShowBannerIfWasShowing();
}

void QorBridge::ShowMoreGames() {
  if (ServiceOverlay* o = Overlay()) o->ShowMoreGames();
}

void QorBridge::ToastMessage(const std::string& msg) {
  // Without the service overlay the phone's own toast still tells the player.
  if (ServiceOverlay* o = Overlay())
    o->ShowToastMsg(msg);
  else
    eng::Platform::Get().ShowToast(msg);
}

void QorBridge::Rate() { eng::Platform::Get().OpenURL(urlPlayStore + eng::Platform::PackageId()); }

void QorBridge::ButtonYouTubeSubscribe() {
  // An address that already has a query, such as one ending in "?a=b", gets "&" before the
  // parameter; one without a query gets "?".
  const char joiner = urlChannel.find('?') == std::string::npos ? '?' : '&';
  eng::Platform::Get().OpenURL(urlChannel + joiner + "sub_confirmation=1");
}

eng::SpriteRef QorBridge::ConvertTextureToSprite(const eng::Image& fromTexture) {
  auto copy = std::make_shared<eng::Image>();
  copy->width = fromTexture.width;
  copy->height = fromTexture.height;
  copy->rgba = fromTexture.rgba;
  // Makes the buffer exactly four bytes per pixel: a 2 by 2 image with 10 bytes grows to 16, the
  // last 6 zero, and a longer buffer is cut. The cast comes first so that the product is computed
  // as size_t.
  copy->rgba.resize(static_cast<std::size_t>(copy->width) * copy->height * 4, 0);
  return eng::Sprite::Picture("texture", std::move(copy));
}

void QorBridge::ResetState() {
  lastAdsShownedTime = 0;
  delayInAds = 0;
  firstAdCount = 0;
  callBack = nullptr;
  bigAdCount = 0;
}

void QorBridge::OnEnable() {
  subscription_ = QorSettings::GameSettingsFetchNotifies.AddListener(
      [this](const std::string& msg) { GameSettingsFetchNotifies(msg); });
}

void QorBridge::OnDisable() {
  if (subscription_) QorSettings::GameSettingsFetchNotifies.RemoveListener(subscription_);
  subscription_ = 0;
}

void QorBridge::GameSettingsFetchNotifies(const std::string& msg) {
  // Pacing adds the delay to the last show time at each check, so a new value also applies to a
  // gap already running.
  delayInAds = static_cast<float>(QorSettings::basicSettings.delayInAds);
  eng::Log::Info("QorBridge settings {}: delayInAds {}", msg, delayInAds);
}
