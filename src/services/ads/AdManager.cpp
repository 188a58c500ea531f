/*
 * Connects game screens to the advert bridge through a single surviving object. OnCreate registers
 * that object with PageAds and GameManager, and OnDestroy withdraws it. A rewarded request stores
 * its type first, and the bridge's callback later reads that shared value to choose the handler.
 */
#include "services/ads/AdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/core/Log.h"
#include "engine/platform.h"
#include "engine/platform/Toasts.h"
#include "race/GameManager.h"
#include "services/ads/AdTargets.h"
#include "services/ads/QorBridge.h"
#include "ui/RewardHandlers.h"
#include "ui/UiHandler.h"

namespace {
void SetActive(const eng::Ref<eng::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
}  // namespace

AdManager* AdManager::Instance() {
  if (!_instance) _instance = eng::FindObjectOfType<AdManager>();
  return _instance.Get();
}

AdManager::AdManager() : PackageName(eng::Platform::PackageId()) {}

void AdManager::OnCreate() {
  // A duplicate leaves before touching the hooks, so they keep pointing at the first facade.
  if (_instance && _instance.Get() != this) {
    eng::Destroy(&gameObject());
    return;
  }
  _instance = this;
  eng::DontDestroyOnLoad(gameObject());
  SetActive(Miniad, false);
  PageAds::facade = this;
  BaseGame::GameManager::callMiniAd = [] {
    if (AdManager* ads = Instance()) ads->Callminiad();
  };
}

void AdManager::OnDestroy() {
  // A duplicate being destroyed must not clear the hooks that belong to the live facade.
  if (_instance.Get() != this) return;
  PageAds::facade = nullptr;
  BaseGame::GameManager::callMiniAd = nullptr;
}

void AdManager::ShowInterstitial() { QorBridge::ShowInterstitialAd(); }

void AdManager::ShowRewardedFor(int type) {
  rewardType = type;
  // Without a network controller the bridge has nobody to ask; the controller itself tells the
  // player when it has no video.
  if (!AdNetworkController::Current()) eng::Toasts::Show(kNotReadyText);
  ShowRewarded();
}

void AdManager::ShowRewarded() {
  // The callback may run after this object is gone, so it holds a Ref and tests it before paying
  // out.
  eng::Ref<AdManager> self(this);
  QorBridge::ShowRewardedVideo([self] {
    if (self) self->OnRewardedEarned();
  });
}

void AdManager::OnRewardedEarned() {
  eng::Log::Info("OnRewardedEarned rewardType {}", rewardType);
  switch (rewardType) {
    case 0:
      if (auto* ui = eng::FindObjectOfType<BaseGame::UiHandler>()) ui->OnSkip();
      break;
    case 1:
      if (auto* coins = eng::FindObjectOfType<VideoCoinsRewardHandler>())
        coins->CollectCoinAnimation();
      break;
    case 2:
      if (auto* chest = eng::FindObjectOfType<ChestRewardHandler>()) chest->WatchResult();
      break;
    case 3:
      if (auto* upgrade = eng::FindObjectOfType<UpgradeRewardHandler>()) upgrade->watchResult();
      break;
    case 4:
      // The unlock is a routine and needs a component to run on, hence the cast; if the handler is
      // not one, nothing starts.
      if (auto* upgrade = eng::FindObjectOfType<UpgradeRewardHandler>())
        if (auto* host = dynamic_cast<eng::Component*>(upgrade))
          host->StartRoutine("Unlock", upgrade->Unlock(-1, 0, true));
      break;
    default:
      break;
  }
}

void AdManager::RateUS() { eng::Platform::Get().OpenURL(QorBridge::urlPlayStore + PackageName); }

void AdManager::Callminiad() {
  AdManager* live = Instance();
  if (!live || live->miniadnum != "1") {
    SetActive(Miniad, false);
    return;
  }
  SetActive(Miniad, true);
  SetActive(MiniadButton1, adnum == 1);
  SetActive(MiniadButton2, adnum == 2);
  SetActive(MiniadButton3, adnum == 3);
}

void AdManager::Hideminiad() {
  // The number advances on hiding, so the next showing displays the next button: 1, 2, 3, then 1
  // again.
  adnum = adnum + 1 > 3 ? 1 : adnum + 1;
  SetActive(Miniad, false);
}

// Without an app-open advert the waits add up to 4.03 seconds, and with one to 4.53, plus the time
// the big advert stays visible. The popup is hidden after the scene load, which works because this
// object persists across scenes.
eng::Routine AdManager::LoadGame() {
  co_await eng::WaitSeconds(3);
  QorBridge::ShowBigAd();
  co_await eng::WaitSeconds(0.03);
  while (QorBridge::IsBigAdVisible()) co_await eng::WaitSeconds(0.03);
  co_await eng::WaitSeconds(0.5);
  if (QorBridge::IsOpenAdAvailable()) {
    QorBridge::ShowOpenAd();
    co_await eng::WaitSeconds(0.5);
    co_await eng::WaitSeconds(0.5);
  } else {
    co_await eng::WaitSeconds(0.5);
  }
  eng::Engine::Current().LoadScene(1);
  SetActive(Loadingpopup, false);
}

void AdManager::Callnextscene() { StartRoutine("LoadGame", LoadGame()); }

void AdManager::ResetState() {
  _instance.Reset();
  rewardType = -1;
}
