/*
 * Builds a JSON snapshot of the ad controller and the sandbox network, read afresh at each call.
 * RegisterAdsState hands over AdsState itself, not a finished value; AdsState looks up the two
 * current objects, either of which may be absent, and ControllerState shapes the controller's
 * formats, mostly through Format.
 */
#include "app/AdsState.h"

#include "engine/data/DebugState.h"
#include "platform/sandbox/SandboxAdNetwork.h"
#include "services/ads/GoogleAdMobController.h"

namespace app {

namespace {

using Json = nlohmann::json;
using C = GoogleAdMobController;

Json Format(eEventResult state, bool object, bool retrying) {
  return {{"state", ToString(state)}, {"object", object}, {"retryPending", retrying}};
}

Json ControllerState(const C& c) {
  // A retry counts as pending while IsInvoking holds for that format's own action. The app open ad
  // has no such pair of result and action here, so it bypasses Format.
  Json formats = {
      {"banner", Format(c.resultBanner, c.bannerView != nullptr, c.IsInvoking(&C::DoBannerAction))},
      {"interstitial",
       Format(c.resultInt, c.interstitialAd != nullptr, c.IsInvoking(&C::DoActionInt))},
      {"interstitialOnlyText",
       Format(c.resultIntOT, c.interstitalAdOT != nullptr, c.IsInvoking(&C::DoActionIntOT))},
      {"rewarded", Format(c.resultRV, c.rewardedAd != nullptr, c.IsInvoking(&C::DoActionRV))},
      {"rewardedInterstitial",
       Format(c.resultIRV, c.rewardedInterstitialAd() != nullptr, c.IsInvoking(&C::DoActionIRV))},
      {"appOpen", {{"object", c.appOpenAd() != nullptr}, {"showing", c.isShowingAppOpenAd()}}}};
  formats["banner"]["visible"] = c.isBannerVisible;
  // The pointer is tested first, so a missing interstitial gives false instead of a null
  // dereference.
  formats["interstitial"]["loaded"] = c.interstitialAd && c.interstitialAd->IsLoaded();
  return {{"disableAds", c.disableAds}, {"useTestAds", c.useTestAds}, {"formats", formats}};
}

}  // namespace

Json AdsState() {
  Json j = Json::object();
  // The cast also gives null for a current controller of another type, which is then reported as
  // null.
  auto* controller = dynamic_cast<C*>(AdNetworkController::Current());
  j["controller"] = controller ? ControllerState(*controller) : Json(nullptr);
  auto* net = platform::SandboxAdNetwork::Current();
  j["network"] = net ? net->State() : Json(nullptr);
  return j;
}

void RegisterAdsState() { eng::DebugState::Register("ads", AdsState); }

}  // namespace app
