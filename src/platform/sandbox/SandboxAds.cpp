/*
 * Each ad object keeps its own few flags and leaves timing, presentation and failure odds to the
 * one SandboxAdNetwork it refers to. A load hands the network a callback that holds the ad weakly
 * and sets loaded_ when it reports no error. A full-screen show builds a Session whose callbacks
 * hold the ad strongly, passes it to Present, and changes the ad's state only if Present accepts
 * it. The ads must be owned by a std::shared_ptr, because both paths start from weak_from_this or
 * shared_from_this.
 */
#include "platform/sandbox/SandboxAds.h"

#include "engine/core/Log.h"

namespace platform {

namespace {

using Format = SandboxAdNetwork::Format;

template <class Fn, class... Args>
void Call(const Fn& fn, Args&&... args) {
  // Handlers are optional: invoking an empty std::function throws, so an unset one is skipped.
  if (fn) fn(std::forward<Args>(args)...);
}

const ads::AdError kNotReady{1, "The ad has not loaded."};
const ads::AdError kShowFailed{2, "The ad could not be shown."};
const ads::AdError kAlreadyUsed{3, "The ad has already been shown."};

}  // namespace

// --- banner -----------------------------------------------------------------------------------

SandboxBannerView::SandboxBannerView(SandboxAdNetwork& net, std::string unitId,
                                     ads::AdPosition position)
    : net_(net), unitId_(std::move(unitId)), position_(position) {}

void SandboxBannerView::LoadAd(const ads::AdRequest&) {
  // A weak reference, so a pending load does not keep a dropped banner alive; the callback then
  // finds nothing to lock and returns.
  std::weak_ptr<SandboxBannerView> weak = weak_from_this();
  net_.StartLoad(Format::Banner, unitId_, [weak](std::optional<ads::AdError> error) {
    auto self = weak.lock();
    if (!self || self->destroyed_) return;
    if (error) return Call(self->OnFailedToLoad, *error);
    self->loaded_ = true;
    Call(self->OnLoaded);
  });
}

void SandboxBannerView::Show() {
  // A call made before the load finishes is dropped, not remembered, so the caller has to show the
  // banner again from OnLoaded or later.
  if (!loaded_ || destroyed_) return;
  shown_ = true;
  net_.ShowBanner(this, position_);
}

void SandboxBannerView::Hide() {
  shown_ = false;
  net_.HideBanner(this);
}

void SandboxBannerView::SetPosition(ads::AdPosition position) {
  position_ = position;
  // A hidden banner only stores the new position, which the next Show passes on; a visible one is
  // sent to the network again to move it.
  if (shown_) net_.ShowBanner(this, position_);
}

void SandboxBannerView::Destroy() {
  // The banner leaves the network first; from then on shown_ stays false, because Show refuses a
  // destroyed banner and SetPosition cannot bring it back.
  Hide();
  destroyed_ = true;
}

// --- interstitial -----------------------------------------------------------------------------

SandboxInterstitialAd::SandboxInterstitialAd(SandboxAdNetwork& net, std::string unitId)
    : net_(net), unitId_(std::move(unitId)) {}

void SandboxInterstitialAd::LoadAd(const ads::AdRequest&) {
  std::weak_ptr<SandboxInterstitialAd> weak = weak_from_this();
  net_.StartLoad(Format::Interstitial, unitId_, [weak](std::optional<ads::AdError> error) {
    auto self = weak.lock();
    if (!self || self->destroyed_) return;
    if (error) return Call(self->OnFailedToLoad, *error);
    self->loaded_ = true;
    Call(self->OnLoaded);
  });
}

// The format has no failed-to-show event: an advert that cannot be shown stays loaded.
void SandboxInterstitialAd::Show() {
  if (!IsLoaded()) return;
  // The session's callbacks share ownership, so the ad outlives its owner's release for as long as
  // the network keeps the session. They do not look at destroyed_, so OnClosed still arrives after
  // a Destroy during the show.
  auto self = shared_from_this();
  SandboxAdNetwork::Session s;
  s.format = Format::Interstitial;
  s.unitId = unitId_;
  s.opened = [self] { Call(self->OnOpening); };
  s.closed = [self] { Call(self->OnClosed); };
  if (net_.Present(std::move(s))) loaded_ = false;
}

// --- rewarded video ---------------------------------------------------------------------------

SandboxRewardedAd::SandboxRewardedAd(SandboxAdNetwork& net, std::string unitId)
    : net_(net), unitId_(std::move(unitId)) {}

void SandboxRewardedAd::LoadAd(const ads::AdRequest&) {
  std::weak_ptr<SandboxRewardedAd> weak = weak_from_this();
  net_.StartLoad(Format::Rewarded, unitId_, [weak](std::optional<ads::AdError> error) {
    auto self = weak.lock();
    if (!self) return;
    if (error) return Call(self->OnFailedToLoad, *error);
    self->loaded_ = true;
    Call(self->OnLoaded);
  });
}

void SandboxRewardedAd::Show() {
  if (!loaded_) return Call(OnFailedToShow, kNotReady);
  // A rolled failure uses up the load: the first Show reports error 2, and a second without a new
  // LoadAd reports error 1. A refusal by Present further down also reports error 2 but leaves
  // loaded_ set, so that Show can be repeated.
  if (net_.RollShowFailure()) {
    loaded_ = false;
    return Call(OnFailedToShow, kShowFailed);
  }
  auto self = shared_from_this();
  SandboxAdNetwork::Session s;
  s.format = Format::Rewarded;
  s.unitId = unitId_;
  s.opened = [self] { Call(self->OnOpening); };
  s.closed = [self] { Call(self->OnClosed); };
  s.rewarded = [self] { Call(self->OnEarnedReward, ads::Reward{"coins", 1}); };
  if (!net_.Present(std::move(s))) return Call(OnFailedToShow, kShowFailed);
  loaded_ = false;
}

// --- rewarded interstitial --------------------------------------------------------------------

SandboxRewardedInterstitialAd::SandboxRewardedInterstitialAd(SandboxAdNetwork& net,
                                                             std::string unitId)
    : net_(net), unitId_(std::move(unitId)) {}

void SandboxRewardedInterstitialAd::Show(std::function<void(const ads::Reward&)> onReward) {
  auto self = shared_from_this();
  // Failures go through the network's Deliver, unlike in SandboxRewardedAd, which calls its
  // handler directly inside Show. The queued function owns copies of self and the error, so it
  // depends on nothing in this stack frame.
  const auto fail = [this, self](const ads::AdError& e) {
    net_.Deliver(true, [self, e] { Call(self->OnFailedToPresent, e); });
  };
  // Checked before the roll, so an ad that is already used does not draw from the failure odds.
  if (used_) return fail(kAlreadyUsed);
  if (net_.RollShowFailure()) return fail(kShowFailed);
  SandboxAdNetwork::Session s;
  s.format = Format::RewardedInterstitial;
  s.unitId = unitId_;
  s.onWorker = true;
  s.opened = [self] { Call(self->OnPresented); };
  s.closed = [self] { Call(self->OnDismissed); };
  // The reward goes to the function given to this Show, copied into the session because the
  // parameter is gone once Show returns.
  s.rewarded = [onReward] { Call(onReward, ads::Reward{"coins", 1}); };
  if (!net_.Present(std::move(s))) return fail(kShowFailed);
  // Set only after Present accepts, so a rolled failure or a refusal leaves the ad usable for
  // another Show.
  used_ = true;
}

// --- app-open ---------------------------------------------------------------------------------

SandboxAppOpenAd::SandboxAppOpenAd(SandboxAdNetwork& net, std::string unitId)
    : net_(net), unitId_(std::move(unitId)) {}

void SandboxAppOpenAd::Show() {
  auto self = shared_from_this();
  const auto fail = [this, self](const ads::AdError& e) {
    net_.Deliver(true, [self, e] { Call(self->OnFailedToPresent, e); });
  };
  if (destroyed_ || used_) return fail(kAlreadyUsed);
  if (net_.RollShowFailure()) return fail(kShowFailed);
  SandboxAdNetwork::Session s;
  s.format = Format::AppOpen;
  s.unitId = unitId_;
  s.onWorker = true;
  // One opening raises three events in a fixed order: presented, impression, then paid.
  s.opened = [self] {
    Call(self->OnPresented);
    Call(self->OnImpressionRecorded);
    Call(self->OnPaid, ads::AdValue{1200, "USD"});
  };
  s.closed = [self] { Call(self->OnDismissed); };
  if (!net_.Present(std::move(s))) return fail(kShowFailed);
  used_ = true;
}

}  // namespace platform
