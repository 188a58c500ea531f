/*
 * Runs the life of each advert format from the remote settings to its retries. A settings
 * notification reaches ServerCallBack, which either disables adverts or calls StartAds to set up
 * the SDK and request the formats. SDK callbacks come back as event names to the OnAd handlers,
 * which store a result per format and then either start a retry timer or go through the request
 * rule again. That stored result is the shared state: RequestIfAllowed reads it to stop a second
 * load while one is under way. ApplySettings has to run before the component is created, because
 * the constructor and OnCreate read the stored settings.
 */
#include "services/ads/GoogleAdMobController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform.h"
#include "services/ads/QorBridge.h"
#include "services/publisher/QorSettings.h"

namespace {
// Seconds of game time before a format that failed to load is asked for again.
constexpr float kRetryBanner = 12;
constexpr float kRetryInt = 12;
constexpr float kRetryIntOT = 12;
constexpr float kRetryIRV = 9;
constexpr float kRetryRV = 5;

// Requestable: none, failed, closed, failedToLoad, failedToShow.
bool Requestable(eEventResult state) {
  // This relies on the numeric order of eEventResult: the states that permit a new request have
  // values up to 5, with loaded the one exception among them. Renumbering or inserting enum values
  // changes which states start a load.
  const int v = static_cast<int>(state);
  return v <= 5 && state != eEventResult::loaded;
}
}  // namespace

// --- settings ---------------------------------------------------------------------------------

void GoogleAdMobController::ApplySettings(const AdSettings& settings) {
  settings_ = settings;
  // The slots start with the production units. OnCreate may overwrite four of them later, so
  // calling this after creation puts the production units back even in test mode.
  android_Banner_Id = settings.production.banner;
  android_Interstitial_Id = settings.production.interstitial;
  android_Interstitial_Id_Only_Text = settings.production.interstitialOnlyText;
  android_Rewarded_Interstitial_Id = settings.production.rewardedInterstitial;
  android_Rewarded_Id = settings.production.rewarded;
  android_OpenAd_Id = settings.production.openAd;
}

void GoogleAdMobController::ResetState() {
  ApplySettings(AdSettings{});
  instance.Reset();
}

GoogleAdMobController::GoogleAdMobController()
    : useTestAds(settings_.useTestAds), versionText(eng::Platform::Version()) {}

// A copy gets its own cross-thread state; the ad objects stay with the original.
GoogleAdMobController::GoogleAdMobController(const GoogleAdMobController& other)
    : eng::ComponentT<GoogleAdMobController>(other),
      AdNetworkController(other),
      useTestAds(other.useTestAds),
      requestOnlyText(other.requestOnlyText),
      requestRVI(other.requestRVI),
      bannerPos(other.bannerPos),
      versionText(other.versionText) {}

std::shared_ptr<ads::RewardedInterstitialAd> GoogleAdMobController::rewardedInterstitialAd() const {
  // The lock covers copying the pointer, and the returned copy keeps the advert alive for the
  // caller even if a callback clears the field right afterwards.
  std::lock_guard lock(shared_->mutex);
  return shared_->rewardedInterstitialAd;
}

std::shared_ptr<ads::AppOpenAd> GoogleAdMobController::appOpenAd() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->appOpenAd;
}

ads::AdSdk* GoogleAdMobController::Sdk() {
  return eng::Engine::Exists() ? eng::Engine::Current().GetSystem<ads::AdSdk>() : nullptr;
}

// --- lifecycle --------------------------------------------------------------------------------

void GoogleAdMobController::OnCreate() {
  instance = this;
  eng::DontDestroyOnLoad(gameObject());
  // The text-only and rewarded interstitial slots are not touched here and keep the values
  // ApplySettings gave them.
  if (useTestAds) {
    android_Banner_Id = settings_.test.banner;
    android_Interstitial_Id = settings_.test.interstitial;
    android_Rewarded_Id = settings_.test.rewarded;
    android_OpenAd_Id = settings_.test.openAd;
  }
}

void GoogleAdMobController::OnEnable() {
  subscription_ = QorSettings::GameSettingsFetchNotifies.AddListener(
      [this](const std::string& msg) { ServerCallBack(msg); });
}

void GoogleAdMobController::OnDisable() {
  // The listener captures this, so it must be removed while the component still exists. An id of 0
  // means nothing is subscribed.
  if (subscription_) QorSettings::GameSettingsFetchNotifies.RemoveListener(subscription_);
  subscription_ = 0;
}

void GoogleAdMobController::OnDestroy() {
  // A newer controller may have taken over instance since OnCreate; in that case its registration
  // is left alone.
  if (instance.Get() == this) instance.Reset();
}

void GoogleAdMobController::OnApplicationPause(bool paused) {
  if (!paused) ShowAppOpenAd();
}

// --- settings check and start ---------------------------------------------------------------

void GoogleAdMobController::ServerCallBack(const std::string& msg) {
  eng::Log::Info("Server Call Back {}", msg);
  const QorBasicGameSettingsData& settings = QorSettings::basicSettings;
  // The version is compared as a whole text: with versionText "1.2", a setting of "1.2" disables
  // adverts, while "1.2,1.3" does not.
  disableAds = settings.adsVisibility == 0 || versionText == settings.disableAdsVersions;
  if (!disableAds) StartAds();
}

void GoogleAdMobController::StartAds() {
  if (ads::AdSdk* sdk = Sdk()) {
    sdk->SetAppPauseOnBackground(true);
    ads::RequestConfiguration config;
    config.tagForChildDirectedTreatment = -1;
    config.testDeviceIds = {"SIMULATOR", settings_.testDeviceId};
    sdk->SetRequestConfiguration(config);
    // Copied into a local so that the callback holds its own text and needs no access to the
    // controller when initialization finishes.
    const std::string mediation = settings_.mediationAdapter;
    sdk->Initialize([sdk, mediation](const ads::AdapterStatusMap& adapters) {
      for (const auto& [name, status] : adapters) {
        if (status.state != ads::AdapterState::Ready) {
          eng::Log::Info("Adapter: {} not ready.", name);
          continue;
        }
        eng::Log::Info("Adapter: {} is initialized.", name);
        if (!mediation.empty()) sdk->StartMediationAdapter(mediation);
      }
    });
  } else {
    eng::Log::Warning("GoogleAdMobController: no advertising SDK is plugged in");
  }
  // These requests do not wait for the Initialize callback. A repeated start leaves formats that
  // are already requested or loaded alone, because each DoAction call applies the request rule.
  // The banner is not requested here; its first load comes from ShowBanner.
  DoActionInt();
  DoActionRV();
  if (requestRVI) DoActionIRV();
  if (requestOnlyText) DoActionIntOT();
  RequestAndLoadAppOpenAd();
}

ads::AdRequest GoogleAdMobController::CreateAdRequest() const {
  return ads::AdRequestBuilder().AddKeyword(settings_.keyword).Build();
}

// --- the request rule -----------------------------------------------------------------------

template <class Request>
void GoogleAdMobController::RequestIfAllowed(eEventResult& state, Request request) {
  // The state changes before the request runs, so an event fired during the request, or a reset to
  // none by the request itself, is not overwritten afterwards.
  if (!Requestable(state)) return;
  state = eEventResult::requested;
  (this->*request)();
}

void GoogleAdMobController::DoBannerAction() {
  RequestIfAllowed(resultBanner, &GoogleAdMobController::RequestBannerAd);
}
void GoogleAdMobController::DoActionInt() {
  RequestIfAllowed(resultInt, &GoogleAdMobController::RequestAndLoadInterstitialAd);
}
void GoogleAdMobController::DoActionIntOT() {
  RequestIfAllowed(resultIntOT, &GoogleAdMobController::RequestAndLoadInterstitialAdOnlyText);
}
void GoogleAdMobController::DoActionRV() {
  RequestIfAllowed(resultRV, &GoogleAdMobController::RequestAndLoadRewardedAd);
}
void GoogleAdMobController::DoActionIRV() {
  RequestIfAllowed(resultIRV, &GoogleAdMobController::RequestAndLoadRewardedInterstitialAd);
}

// --- events -----------------------------------------------------------------------------------

bool GoogleAdMobController::ApplyEvent(const std::string& id, eEventResult& state) {
  // Only a failed load returns true, which tells the handler to wait for its timer. After the
  // other events the handler applies the request rule at once: closed and failedToShow lead to a
  // new load, loaded and opening do not. An unknown id leaves the state unchanged.
  if (id == kFailedToLoad) {
    state = eEventResult::failedToLoad;
    return true;
  }
  if (id == kFailedToShow)
    state = eEventResult::failedToShow;
  else if (id == kClosed)
    state = eEventResult::closed;
  else if (id == kOpening)
    state = eEventResult::opening;
  else if (id == kLoaded)
    state = eEventResult::loaded;
  return false;
}

void GoogleAdMobController::OnAdBanner(const std::string& id) {
  if (ApplyEvent(id, resultBanner)) {
    // Cancelling first keeps at most one retry pending. If something else starts a load before the
    // timer fires, the timer finds the state requested and does nothing.
    CancelInvoke(&GoogleAdMobController::DoBannerAction);
    Invoke(&GoogleAdMobController::DoBannerAction, kRetryBanner);
    return;
  }
  DoBannerAction();
}

void GoogleAdMobController::OnAdInt(const std::string& id) {
  if (ApplyEvent(id, resultInt)) {
    CancelInvoke(&GoogleAdMobController::DoActionInt);
    Invoke(&GoogleAdMobController::DoActionInt, kRetryInt);
    return;
  }
  DoActionInt();
}

void GoogleAdMobController::OnAdIntOT(const std::string& id) {
  if (ApplyEvent(id, resultIntOT)) {
    CancelInvoke(&GoogleAdMobController::DoActionIntOT);
    Invoke(&GoogleAdMobController::DoActionIntOT, kRetryIntOT);
    return;
  }
  DoActionIntOT();
}

void GoogleAdMobController::OnAdRV(const std::string& id) {
  if (id == kRewarded) {
    // The state is cleared before the game's callback runs. If that callback asks for another
    // video, ShowRewardedAd already moves the state from none to requested, and the DoActionRV
    // call below then starts no second load.
    resultRV = eEventResult::none;
    QorBridge::CallBackRewarded();
  } else if (ApplyEvent(id, resultRV)) {
    CancelInvoke(&GoogleAdMobController::DoActionRV);
    Invoke(&GoogleAdMobController::DoActionRV, kRetryRV);
    return;
  }
  DoActionRV();
}

void GoogleAdMobController::OnAdIRV(const std::string& id) {
  if (id == kRewarded) {
    resultIRV = eEventResult::none;
    QorBridge::CallBackIRewarded();
  } else if (ApplyEvent(id, resultIRV)) {
    CancelInvoke(&GoogleAdMobController::DoActionIRV);
    Invoke(&GoogleAdMobController::DoActionIRV, kRetryIRV);
    return;
  }
  DoActionIRV();
}
