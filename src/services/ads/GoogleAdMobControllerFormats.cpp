// GoogleAdMobController: creating and loading each format's ad object, and showing it.

#include <atomic>

#include "engine/core/Log.h"
#include "services/ads/GoogleAdMobController.h"
#include "services/ads/QorBridge.h"

namespace {

using Self = eng::Ref<GoogleAdMobController>;
using Handler = void (GoogleAdMobController::*)(const std::string&);

// An SDK callback that only passes its event name on to the controller's handler.
std::function<void()> Forward(const Self& self, Handler on, const char* id) {
  // The reference is tested when the event arrives, not when the callback is built, so an event
  // that outlives the controller is dropped. The id pointer can be captured as it is because the
  // event names are constants that live as long as the program.
  return [self, on, id] {
    if (self) (self.Get()->*on)(id);
  };
}

std::function<void(const ads::AdError&)> ForwardError(const Self& self, Handler on,
                                                      const char* id) {
  // The error details are dropped here; the handler learns only which kind of failure occurred.
  return [self, on, id](const ads::AdError&) {
    if (self) (self.Get()->*on)(id);
  };
}

// From a worker thread: the handler runs on the main thread during the next frame.
void Queue(ads::AdSdk* sdk, const Self& self, Handler on, const char* id) {
  sdk->RunOnMainThread(Forward(self, on, id));
}

}  // namespace

// --- requests ---------------------------------------------------------------------------------

void GoogleAdMobController::RequestBannerAd() {
  if (disableAds) {
    // RequestIfAllowed has already set the state to requested. Putting it back to none lets a
    // later call ask again once adverts are allowed.
    resultBanner = eEventResult::none;
    return;
  }
  ads::AdSdk* sdk = Sdk();
  if (!sdk) return;
  // The previous view is destroyed before its pointer is replaced. A new view takes its place from
  // bannerPos; a position passed to ShowBanner affects only the view that exists at that time.
  if (bannerView) bannerView->Destroy();
  bannerView = sdk->CreateBannerView(android_Banner_Id, ads::AdSize::Banner(),
                                     static_cast<ads::AdPosition>(bannerPos));
  const Self self(this);
  const Handler on = &GoogleAdMobController::OnAdBanner;
  // The handlers are attached before LoadAd so that an event raised during the load call is not
  // missed.
  bannerView->OnLoaded = Forward(self, on, kLoaded);
  bannerView->OnFailedToLoad = ForwardError(self, on, kFailedToLoad);
  bannerView->OnOpening = Forward(self, on, kOpening);
  bannerView->OnClosed = Forward(self, on, kClosed);
  bannerView->LoadAd(CreateAdRequest());
}

void GoogleAdMobController::AttachInterstitialEvents(ads::InterstitialAd& ad, EventHandler on) {
  const Self self(this);
  ad.OnLoaded = Forward(self, on, kLoaded);
  ad.OnFailedToLoad = ForwardError(self, on, kFailedToLoad);
  ad.OnOpening = Forward(self, on, kOpening);
  ad.OnClosed = Forward(self, on, kClosed);
}

void GoogleAdMobController::RequestAndLoadInterstitialAd() {
  if (disableAds) {
    resultInt = eEventResult::none;
    return;
  }
  ads::AdSdk* sdk = Sdk();
  if (!sdk) return;
  // Releases the previous advert while its pointer is still held, since the next line overwrites
  // it.
  DestroyInterstitialAd();
  interstitialAd = sdk->CreateInterstitialAd(android_Interstitial_Id);
  AttachInterstitialEvents(*interstitialAd, &GoogleAdMobController::OnAdInt);
  interstitialAd->LoadAd(CreateAdRequest());
}

void GoogleAdMobController::RequestAndLoadInterstitialAdOnlyText() {
  if (disableAds || !requestOnlyText) {
    resultIntOT = eEventResult::none;
    return;
  }
  ads::AdSdk* sdk = Sdk();
  if (!sdk) return;
  DestroyInterstitialAdOnlyText();
  interstitalAdOT = sdk->CreateInterstitialAd(android_Interstitial_Id_Only_Text);
  AttachInterstitialEvents(*interstitalAdOT, &GoogleAdMobController::OnAdIntOT);
  interstitalAdOT->LoadAd(CreateAdRequest());
}

void GoogleAdMobController::RequestAndLoadRewardedAd() {
  if (disableAds) {
    resultRV = eEventResult::none;
    return;
  }
  ads::AdSdk* sdk = Sdk();
  if (!sdk) return;
  rewardedAd = sdk->CreateRewardedAd(android_Rewarded_Id);
  const Self self(this);
  const Handler on = &GoogleAdMobController::OnAdRV;
  rewardedAd->OnLoaded = Forward(self, on, kLoaded);
  rewardedAd->OnFailedToLoad = ForwardError(self, on, kFailedToLoad);
  rewardedAd->OnOpening = Forward(self, on, kOpening);
  rewardedAd->OnFailedToShow = ForwardError(self, on, kFailedToShow);
  rewardedAd->OnClosed = Forward(self, on, kClosed);
  // One advert pays once, however often the network repeats its reward event.
  auto paid = std::make_shared<bool>(false);
  // The flag belongs to this one advert object and is set before the handler runs. OnAdRV calls
  // the game and can replace rewardedAd with the next advert, so a repeated event from this one
  // must already find the flag set.
  rewardedAd->OnEarnedReward = [self, on, paid](const ads::Reward&) {
    if (*paid) {
      eng::Log::Warning("GoogleAdMobController: repeated reward event ignored");
      return;
    }
    *paid = true;
    if (self) (self.Get()->*on)(kRewarded);
  };
  rewardedAd->LoadAd(CreateAdRequest());
}

void GoogleAdMobController::RequestAndLoadRewardedInterstitialAd() {
  if (disableAds || !requestRVI) return;
  ads::AdSdk* sdk = Sdk();
  if (!sdk) return;
  const Self self(this);
  // A weak pointer keeps a load in progress from extending the life of the shared state. If the
  // controller is gone when the load ends, lock() returns null and the advert is not stored.
  const std::weak_ptr<Shared> weak = shared_;
  const Handler on = &GoogleAdMobController::OnAdIRV;
  // Runs on a worker thread: it only touches the locked state and queues the rest.
  auto loaded = [sdk, self, weak, on](std::shared_ptr<ads::RewardedInterstitialAd> ad,
                                      std::optional<ads::AdError> error) {
    auto shared = weak.lock();
    // All three cases are reported as a failed load, which makes OnAdIRV wait kRetryIRV, 9
    // seconds, before asking again.
    if (error || !ad || !shared) {
      Queue(sdk, self, on, kFailedToLoad);
      return;
    }
    {
      // The advert is stored before Loaded is queued, so the main thread finds it in place when it
      // handles that event. The lock is released before queuing.
      std::lock_guard lock(shared->mutex);
      shared->rewardedInterstitialAd = ad;
    }
    Queue(sdk, self, on, kLoaded);
    // The raw pointer is only compared, never dereferenced. Capturing the shared pointer in the
    // advert's own callbacks would form a cycle and keep it alive for good.
    const ads::RewardedInterstitialAd* raw = ad.get();
    const auto clear = [weak, raw] {
      if (auto s = weak.lock()) {
        std::lock_guard lock(s->mutex);
        if (s->rewardedInterstitialAd.get() == raw) s->rewardedInterstitialAd.reset();
      }
    };
    ad->OnPresented = [sdk, self, on] { Queue(sdk, self, on, kOpening); };
    ad->OnDismissed = [sdk, self, on, clear] {
      // The main thread may handle Closed and start the next load before clear() runs. The
      // comparison inside clear() then leaves a newly stored advert alone and removes only this
      // one.
      Queue(sdk, self, on, kClosed);
      clear();
    };
    ad->OnFailedToPresent = [sdk, self, on, clear](const ads::AdError&) {
      Queue(sdk, self, on, kFailedToShow);
      clear();
    };
  };
  sdk->LoadRewardedInterstitialAd(android_Rewarded_Interstitial_Id, CreateAdRequest(),
                                  std::move(loaded));
}

void GoogleAdMobController::RequestAndLoadAppOpenAd() {
  // This format has no result state, so the request rule does not filter it: each call that gets
  // past these checks starts a load, and the last one to succeed takes the field.
  if (disableAds) return;
  ads::AdSdk* sdk = Sdk();
  if (!sdk) return;
  const std::weak_ptr<Shared> weak = shared_;
  // Runs on a worker thread; a failed load is not retried.
  auto loaded = [weak](std::shared_ptr<ads::AppOpenAd> ad, std::optional<ads::AdError> error) {
    auto shared = weak.lock();
    if (error || !ad || !shared) return;
    std::lock_guard lock(shared->mutex);
    shared->appOpenAd = std::move(ad);
  };
  sdk->LoadAppOpenAd(android_OpenAd_Id, ads::AdOrientation::Portrait, CreateAdRequest(),
                     std::move(loaded));
}

// --- showing ----------------------------------------------------------------------------------

void GoogleAdMobController::ShowBanner() {
  // A banner that is not loaded is only requested here, and isBannerVisible stays as it was. After
  // HideBanner the state is none, so the first ShowBanner starts a load and a later call, made
  // once Loaded has arrived, shows the view.
  if (!bannerView || resultBanner != eEventResult::loaded) {
    DoBannerAction();
    return;
  }
  isBannerVisible = true;
  bannerView->Show();
}

void GoogleAdMobController::ShowBanner(int adPosition) {
  ShowBanner();
  // ShowBanner may only have started a load; the position is applied only when a banner counts as
  // visible.
  if (bannerView && isBannerVisible)
    bannerView->SetPosition(static_cast<ads::AdPosition>(adPosition));
}

void GoogleAdMobController::DestroyBannerAd() {
  if (!bannerView) return;
  isBannerVisible = false;
  // The pointer stays set, but with the state at none ShowBanner no longer uses this view and the
  // next request is allowed to build a new one.
  resultBanner = eEventResult::none;
  bannerView->Destroy();
}

void GoogleAdMobController::ShowInterstitialAd() {
  // The advert object itself is asked, not resultInt. When it is not ready, this call at most
  // starts a load; the advert does not appear by itself once loaded.
  if (interstitialAd && interstitialAd->IsLoaded())
    interstitialAd->Show();
  else
    DoActionInt();
}

void GoogleAdMobController::ShowInterstitialAdOnlyText() {
  if (interstitalAdOT && interstitalAdOT->IsLoaded())
    interstitalAdOT->Show();
  else
    DoActionIntOT();
}

void GoogleAdMobController::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
}

void GoogleAdMobController::DestroyInterstitialAdOnlyText() {
  if (interstitalAdOT) interstitalAdOT->Destroy();
}

void GoogleAdMobController::ShowRewardedAd() {
  // An object that is still loading, or failed to, cannot play: the player hears so instead of
  // pressing a button that does nothing, and a load starts if none is under way.
  if (rewardedAd && resultRV == eEventResult::loaded) {
    rewardedAd->Show();
    return;
  }
  QorBridge::ToastMessage(kNotReadyToast);
  // Without an object only the toast appears, so this call cannot begin loading before StartAds
  // has. After a failed load the request goes out at once, and the pending 5-second timer then
  // finds the state requested and does nothing.
  if (rewardedAd) DoActionRV();
}

void GoogleAdMobController::ShowRewardedInterstitialAd() {
  // This local copy keeps the advert alive through Show even if a callback clears the shared field
  // meanwhile.
  auto ad = rewardedInterstitialAd();
  if (!ad) {
    QorBridge::ToastMessage(kNotReadyToast);
    return;
  }
  ads::AdSdk* sdk = Sdk();
  if (!sdk) return;
  const Self self(this);
  // The flag is atomic because the reward can arrive on a worker thread. exchange returns the old
  // value: the first event gets false and is queued, a second gets true and stops.
  auto paid = std::make_shared<std::atomic<bool>>(false);
  ad->Show([sdk, self, paid](const ads::Reward&) {
    if (paid->exchange(true)) return;  // one advert pays once
    Queue(sdk, self, &GoogleAdMobController::OnAdIRV, kRewarded);
  });
}

void GoogleAdMobController::ShowAppOpenAd() {
  if (isShowingAppOpenAd()) return;
  auto ad = appOpenAd();
  if (!ad) return;
  ads::AdSdk* sdk = Sdk();
  if (!sdk) return;
  const std::weak_ptr<Shared> weak = shared_;
  const ads::AppOpenAd* raw = ad.get();
  // Destroys the advert and clears the field, on the main thread.
  const auto destroy = [weak, raw](bool log) {
    auto shared = weak.lock();
    if (!shared) return;
    if (log) eng::Log::Info("AppOpenAd dismissed.");
    // Declared outside the locked block so that Destroy, and the release of this reference, happen
    // after the mutex is free. A callback fired by Destroy could otherwise block on the same
    // non-recursive mutex.
    std::shared_ptr<ads::AppOpenAd> gone;
    {
      std::lock_guard lock(shared->mutex);
      if (shared->appOpenAd.get() == raw) gone = std::move(shared->appOpenAd);
    }
    if (gone) gone->Destroy();
  };
  ad->OnDismissed = [sdk, weak, destroy] {
    // The flag is atomic and changes at once on the calling thread, while destroying the advert
    // waits for the main thread. Until the flag clears, ShowAppOpenAd returns early.
    if (auto s = weak.lock()) s->isShowingAppOpenAd = false;
    sdk->RunOnMainThread([destroy] { destroy(true); });
  };
  ad->OnFailedToPresent = [sdk, weak, destroy](const ads::AdError&) {
    if (auto s = weak.lock()) s->isShowingAppOpenAd = false;
    sdk->RunOnMainThread([destroy] { destroy(false); });
  };
  ad->OnPresented = [sdk, weak] {
    if (auto s = weak.lock()) s->isShowingAppOpenAd = true;
    sdk->RunOnMainThread([] { eng::Log::Info("AppOpenAd presented."); });
  };
  ad->OnImpressionRecorded = [sdk] {
    sdk->RunOnMainThread([] { eng::Log::Info("AppOpenAd recorded an impression."); });
  };
  ad->OnPaid = [](const ads::AdValue&) {};
  ad->Show();
}

void GoogleAdMobController::OpenAdInspector() {
  if (ads::AdSdk* sdk = Sdk()) sdk->OpenAdInspector([] {});
}
