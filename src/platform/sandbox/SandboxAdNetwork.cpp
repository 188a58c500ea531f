/*
 * Plays the part of an ad SDK in-process, driven once per frame by Update. A load waits in loads_
 * until its time is up, then random rolls decide its outcome and its callback runs. Present turns
 * an advert into a Showing, AdvanceShowing counts its time and pays the reward, and Close takes it
 * down and sends the closing events. Callbacks run either directly or through worker_; work sent
 * back with RunOnMainThread waits in mainQueue_, which queueMutex_ guards, for a later frame.
 */
#include "platform/sandbox/SandboxAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "platform/sandbox/SandboxAds.h"

namespace platform {

namespace {

using Format = SandboxAdNetwork::Format;

const char* FormatName(Format f) {
  switch (f) {
    case Format::Banner:
      return "banner";
    case Format::Interstitial:
      return "interstitial";
    case Format::Rewarded:
      return "rewarded";
    case Format::RewardedInterstitial:
      return "rewardedInterstitial";
    case Format::AppOpen:
      return "appOpen";
  }
  return "?";
}

// Both rewarded formats share the countdown page and so the reward logic that goes with it.
SandboxPageKind PageKind(Format f) {
  switch (f) {
    case Format::Rewarded:
    case Format::RewardedInterstitial:
      return SandboxPageKind::Rewarded;
    case Format::AppOpen:
      return SandboxPageKind::AppOpen;
    default:
      return SandboxPageKind::Interstitial;
  }
}

// Folds the corner positions into the edge names; ShowBanner compares the result with "top" to
// place the strip.
const char* PositionName(ads::AdPosition p) {
  switch (p) {
    case ads::AdPosition::Top:
    case ads::AdPosition::TopLeft:
    case ads::AdPosition::TopRight:
      return "top";
    case ads::AdPosition::Center:
      return "center";
    default:
      return "bottom";
  }
}

// Seconds after which the SDK reports its adapters started.
constexpr double kInitSeconds = 0.3;

}  // namespace

/// The full-screen advert on screen.
struct SandboxAdNetwork::Showing {
  Session session;
  SandboxPageKind kind = SandboxPageKind::Interstitial;
  double elapsed = 0;  // real seconds on screen
  // Set when the countdown ends, even if the reward is then withheld; it keeps PayReward from
  // running again on later frames.
  bool rewardEarned = false;
  bool rewardHeld = false;  // earned, waiting for the closed event (reversed order)
  // The engine and audio state found by Cover, which Close puts back.
  bool wasCovered = false;
  bool wasMuted = false;
  // Set only by OpenAdInspector; empty for adverts.
  std::function<void()> inspectorClosed;
  std::unique_ptr<SandboxAdPage> page;
};

// The same seed and the same order of calls give the same rolls, so a run can be repeated.
SandboxAdNetwork::SandboxAdNetwork(SandboxAdConfig config, std::uint64_t seed)
    : config_(config), rng_(seed) {}

// Tasks already posted finish while every member is still alive.
SandboxAdNetwork::~SandboxAdNetwork() { worker_.WaitIdle(); }

SandboxAdNetwork* SandboxAdNetwork::Current() {
  return eng::Engine::Exists() ? eng::Engine::Current().GetSystem<SandboxAdNetwork>() : nullptr;
}

// The range is half-open, 0 up to but not including 1. With a "less than" test, a chance of 0
// never hits and a chance of 1 always does.
double SandboxAdNetwork::Chance() { return std::uniform_real_distribution<double>(0, 1)(rng_); }

SandboxAdCreative SandboxAdNetwork::NextCreative() {
  // Painted once each, on first use.
  if (painted_.empty())
    for (int i = 0; i < kAdCreativeCount; ++i) painted_.push_back(PaintAdCreative(i, 512));
  // One counter serves adverts, banners and the inspector, so each of them moves the rotation on
  // by one.
  return painted_[static_cast<std::size_t>(creatives_++) % painted_.size()];
}

// --- frame ------------------------------------------------------------------------------------

void SandboxAdNetwork::Update(float) {
  // The queue runs before the loads, so what a load's callback sends through the worker to the
  // main thread is run in the next frame, not in this one.
  RunMainQueue();
  AdvanceLoads();
  if (initDone_ && eng::Time::unscaledTime() >= initDue_) {
    // Moved out and cleared before the call, so the callback may call Initialize again without its
    // new callback being wiped, and State already reports the network as initialized.
    auto done = std::move(initDone_);
    initDone_ = nullptr;
    done({{"SandboxNetwork", {ads::AdapterState::Ready, "Ready"}},
          {"SandboxMediation", {ads::AdapterState::Ready, "Ready"}}});
  }
  if (!showing_) return;
  // Unscaled time, because the countdown has to go on while the game holds still.
  AdvanceShowing(eng::Time::unscaledDeltaTime());
  // The back key closes the advert once its close button shows, as on a phone.
  if (eng::Input::GetKeyDown(eng::Key::Escape) || eng::Input::GetKeyDown(eng::Key::Back)) {
    std::string notYet;
    // Close refuses while an interstitial's delay runs, and the reason is dropped. A rewarded page
    // closes at any time, without a reward if its countdown is not over.
    Close(notYet);
  }
}

void SandboxAdNetwork::RunMainQueue() {
  // What the worker posted last frame has queued its work by now.
  worker_.WaitIdle();
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(queueMutex_);
    // The batch is taken out and run without the lock, so an action may itself call
    // RunOnMainThread; what it adds waits for the next frame.
    due.swap(mainQueue_);
  }
  for (auto& action : due) action();
}

void SandboxAdNetwork::AdvanceLoads() {
  const double now = eng::Time::unscaledTime();
  std::vector<PendingLoad> done;
  // Waiting loads move to the front and finished ones to the back, each group in the order it was
  // started. The finished ones leave loads_ before any callback runs, since a callback may start
  // another load and so change the vector.
  auto it = std::stable_partition(loads_.begin(), loads_.end(),
                                  [now](const PendingLoad& l) { return l.due > now; });
  std::move(it, loads_.end(), std::back_inserter(done));
  loads_.erase(it, loads_.end());
  for (PendingLoad& load : done) {
    std::optional<ads::AdError> error;
    // The second roll is made only when the first one passes. With fail_load 0.2 and fill 0.5, 20%
    // end in a network error, 40% in no fill (half of the other 80%) and 40% load. The chances are
    // read now, so SetConfig also affects loads under way.
    if (Chance() < config_.failLoad)
      error = ads::AdError{2, "Network error."};
    else if (Chance() >= config_.fill)
      error = ads::AdError{3, "No fill."};
    eng::Log::Info("Sandbox ads: {} {}", FormatName(load.format),
                   error ? error->message : "loaded");
    load.done(error);
  }
}

// Queues the action even when the caller is already on the main thread; it never runs inside this
// call.
void SandboxAdNetwork::RunOnMainThread(std::function<void()> action) {
  std::lock_guard lock(queueMutex_);
  mainQueue_.push_back(std::move(action));
}

// On the direct path `fn` runs before this returns, so it must be callable and may call back into
// the network.
void SandboxAdNetwork::Deliver(bool onWorker, std::function<void()> fn) {
  if (onWorker)
    worker_.Post(std::move(fn));
  else
    fn();
}

// --- configuration and loads ------------------------------------------------------------------

void SandboxAdNetwork::SetRequestConfiguration(const ads::RequestConfiguration& configuration) {
  requestConfig_ = configuration;
}

// The callback comes from Update, not from here: a call at 10.0 s is answered in the first frame
// at or after 10.3 s.
void SandboxAdNetwork::Initialize(std::function<void(const ads::AdapterStatusMap&)> done) {
  initDone_ = std::move(done);
  initDue_ = eng::Time::unscaledTime() + kInitSeconds;
}

void SandboxAdNetwork::StartMediationAdapter(const std::string& adapterName) {
  eng::Log::Info("Sandbox ads: mediation adapter {} started", adapterName);
}

void SandboxAdNetwork::StartLoad(Format format, const std::string& unitId,
                                 std::function<void(std::optional<ads::AdError>)> done) {
  ++loadsStarted_;
  // The latency is fixed at this moment; a later SetConfig does not move the due time.
  loads_.push_back({format, unitId, eng::Time::unscaledTime() + config_.latency, std::move(done)});
}

bool SandboxAdNetwork::RollShowFailure() { return Chance() < config_.failShow; }

std::shared_ptr<ads::BannerView> SandboxAdNetwork::CreateBannerView(const std::string& unitId,
                                                                    ads::AdSize,
                                                                    ads::AdPosition position) {
  // The requested size is not used; the strip has one fixed size.
  return std::make_shared<SandboxBannerView>(*this, unitId, position);
}

std::shared_ptr<ads::InterstitialAd> SandboxAdNetwork::CreateInterstitialAd(
    const std::string& unitId) {
  return std::make_shared<SandboxInterstitialAd>(*this, unitId);
}

std::shared_ptr<ads::RewardedAd> SandboxAdNetwork::CreateRewardedAd(const std::string& unitId) {
  return std::make_shared<SandboxRewardedAd>(*this, unitId);
}

void SandboxAdNetwork::LoadRewardedInterstitialAd(
    const std::string& unitId, const ads::AdRequest&,
    ads::LoadCallback<ads::RewardedInterstitialAd> done) {
  StartLoad(Format::RewardedInterstitial, unitId,
            [this, unitId, done](std::optional<ads::AdError> error) {
              // The ad object is made on the main thread and only the callback goes to the worker.
              // It gets either an ad or an error: one of the two is always empty.
              auto ad =
                  error ? nullptr : std::make_shared<SandboxRewardedInterstitialAd>(*this, unitId);
              worker_.Post([done, ad, error] { done(ad, error); });
            });
}

void SandboxAdNetwork::LoadAppOpenAd(const std::string& unitId, ads::AdOrientation,
                                     const ads::AdRequest&,
                                     ads::LoadCallback<ads::AppOpenAd> done) {
  StartLoad(Format::AppOpen, unitId, [this, unitId, done](std::optional<ads::AdError> error) {
    auto ad = error ? nullptr : std::make_shared<SandboxAppOpenAd>(*this, unitId);
    worker_.Post([done, ad, error] { done(ad, error); });
  });
}

// --- full-screen adverts ------------------------------------------------------------------------

bool SandboxAdNetwork::Present(Session session) {
  // One page at a time: a second advert is turned away and none of its events are sent.
  if (showing_) return false;
  auto s = std::make_unique<Showing>();
  s->kind = PageKind(session.format);
  s->session = std::move(session);
  s->page = std::make_unique<SandboxAdPage>(s->kind, NextCreative(), [this] {
    std::string ignored;
    Close(ignored);
  });
  // Cover sets showing_, which AdvanceShowing and the lines after it read.
  Cover(std::move(s));
  ++shown_;
  eng::Log::Info("Sandbox ads: {} on screen", FormatName(showing_->session.format));
  // A step of zero seconds fills in the button and text before the first frame, such as "Reward in
  // 5 s" or "Close in 2 s".
  AdvanceShowing(0);
  Deliver(showing_->session.onWorker, showing_->session.opened);
  return true;
}

void SandboxAdNetwork::OpenAdInspector(std::function<void()> closed) {
  if (showing_) return;
  auto s = std::make_unique<Showing>();
  s->kind = SandboxPageKind::Inspector;
  s->session.format = Format::Interstitial;
  s->inspectorClosed = std::move(closed);
  s->page = std::make_unique<SandboxAdPage>(s->kind, NextCreative(), [this] {
    std::string ignored;
    Close(ignored);
  });
  // A snapshot that is not refreshed while the page is open. It is taken before Cover, so its
  // "onScreen" is null rather than the inspector itself.
  s->page->SetBody(State().dump(1));
  Cover(std::move(s));
  AdvanceShowing(0);
}

void SandboxAdNetwork::Cover(std::unique_ptr<Showing> s) {
  // The game holds still and falls silent behind the advert, as a phone's does.
  if (eng::Engine::Exists()) {
    // The earlier state is kept so that a game already covered or paused before the advert stays
    // so after it.
    s->wasCovered = eng::Engine::Current().covered();
    eng::Engine::Current().SetCovered(true);
  }
  s->wasMuted = eng::AudioListener::pause();
  eng::AudioListener::SetPause(true);
  showing_ = std::move(s);
}

// Needs a page in showing_. The close button and timer text follow from the time passed and the
// kind of page.
void SandboxAdNetwork::AdvanceShowing(double realSeconds) {
  Showing& s = *showing_;
  s.elapsed += realSeconds;
  if (s.kind == SandboxPageKind::Rewarded) {
    const double left = kRewardCountdown - s.elapsed;
    // The flag is set before paying, so the reward is handled once however many frames follow.
    if (left <= 0 && !s.rewardEarned) {
      s.rewardEarned = true;
      PayReward();
    }
    // The close button is there from the start. Seconds are rounded up: after 2.3 s, 2.7 s are
    // left and the text is "Reward in 3 s".
    s.page->Set(true,
                s.rewardEarned
                    ? "Reward granted"
                    : "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s");
  } else if (s.kind == SandboxPageKind::Interstitial) {
    const double left = kInterstitialCloseDelay - s.elapsed;
    s.page->Set(left <= 0,
                left <= 0 ? "" : "Close in " + std::to_string(static_cast<int>(std::ceil(left))));
  } else {
    s.page->Set(true, "");
  }
}

void SandboxAdNetwork::PayReward() {
  Showing& s = *showing_;
  // This fault is tested before the order, so with both set nothing is held and Close has nothing
  // to send.
  if (config_.reward == SandboxAdConfig::RewardFault::Never) {
    eng::Log::Info("Sandbox ads: reward withheld (fault)");
    return;
  }
  if (config_.outOfOrder)
    s.rewardHeld = true;
  else
    SendReward(s.session);
}

// Shared by the normal and the held path, so "twice" works with either order. Each delivery is
// counted, so it adds 2 to rewardsSent_.
void SandboxAdNetwork::SendReward(const Session& session) {
  const int times = config_.reward == SandboxAdConfig::RewardFault::Twice ? 2 : 1;
  for (int i = 0; i < times; ++i) {
    ++rewardsSent_;
    Deliver(session.onWorker, session.rewarded);
  }
}

bool SandboxAdNetwork::Close(std::string& error) {
  if (!showing_) {
    error = "no advert on screen";
    return false;
  }
  // The same limit at which AdvanceShowing reveals the button, so clicks, the back key and Act
  // obey one rule.
  if (showing_->kind == SandboxPageKind::Interstitial &&
      showing_->elapsed < kInterstitialCloseDelay) {
    error = "the close button is not shown yet";
    return false;
  }
  // showing_ is emptied and the game's state restored before any callback runs. A `closed` handler
  // can then present the next advert at once, and Cover will record the game's own state instead
  // of this advert's.
  std::unique_ptr<Showing> s = std::move(showing_);
  if (eng::Engine::Exists()) eng::Engine::Current().SetCovered(s->wasCovered);
  eng::AudioListener::SetPause(s->wasMuted);
  eng::Log::Info("Sandbox ads: {} closed", FormatName(s->session.format));
  if (s->inspectorClosed) s->inspectorClosed();
  if (s->session.closed) Deliver(s->session.onWorker, s->session.closed);
  // Reversed order: the reward held by PayReward goes out after the closed event.
  if (s->rewardHeld) SendReward(s->session);
  return true;
}

bool SandboxAdNetwork::Act(const std::string& action, std::string& error) {
  if (!showing_) {
    error = "no advert on screen";
    return false;
  }
  if (action == "close") return Close(error);
  if (action != "watch" && action != "skip") {
    error = "action must be watch, close or skip";
    return false;
  }
  const double end = showing_->kind == SandboxPageKind::Rewarded       ? kRewardCountdown
                     : showing_->kind == SandboxPageKind::Interstitial ? kInterstitialCloseDelay
                                                                       : 0.0;
  // Jumps over the time left: a rewarded page at 1.5 s advances by 3.5 s to 5.0 s, which pays the
  // reward. The clamp keeps a page past its end from going back in time.
  AdvanceShowing(std::max(0.0, end - showing_->elapsed));
  // "skip" leaves the page open; "watch" goes on to close it.
  return action == "skip" || Close(error);
}

// --- banner -----------------------------------------------------------------------------------

void SandboxAdNetwork::ShowBanner(const void* owner, ads::AdPosition position) {
  // The owner is only compared, never dereferenced. The same owner keeps its strip and picture and
  // just moves it; another owner gets a new strip in its place.
  if (!banner_ || bannerOwner_ != owner)
    banner_ = std::make_unique<SandboxBannerStrip>(NextCreative());
  bannerOwner_ = owner;
  bannerPosition_ = PositionName(position);
  banner_->SetAtTop(bannerPosition_ == "top");
}

void SandboxAdNetwork::HideBanner(const void* owner) {
  // A view whose banner was replaced by another owner's cannot remove the newer one.
  if (bannerOwner_ != owner) return;
  banner_.reset();
  bannerOwner_ = nullptr;
  bannerPosition_.clear();
}

// --- state ------------------------------------------------------------------------------------

nlohmann::json SandboxAdNetwork::State() const {
  nlohmann::json loads = nlohmann::json::array();
  const double now = eng::Time::unscaledTime();
  for (const PendingLoad& l : loads_)
    loads.push_back({{"format", FormatName(l.format)}, {"dueIn", std::max(0.0, l.due - now)}});
  nlohmann::json screen = nullptr;
  if (showing_) {
    const Showing& s = *showing_;
    const bool rewarded = s.kind == SandboxPageKind::Rewarded;
    screen = {{"format",
               s.kind == SandboxPageKind::Inspector ? "inspector" : FormatName(s.session.format)},
              {"elapsed", s.elapsed},
              {"closeShown",
               s.kind != SandboxPageKind::Interstitial || s.elapsed >= kInterstitialCloseDelay},
              {"rewardEarned", s.rewardEarned}};
    if (rewarded) screen["countdown"] = std::max(0.0, kRewardCountdown - s.elapsed);
  }
  nlohmann::json banner = nullptr;
  if (banner_) banner = {{"position", bannerPosition_}};
  return {{"config", config_.ToString()},
          {"initialized", !initDone_ && initDue_ >= 0},
          {"testDevices", requestConfig_.testDeviceIds},
          {"pauseOnBackground", pauseOnBackground_},
          {"loads", loads},
          {"onScreen", screen},
          {"banner", banner},
          {"loadsStarted", loadsStarted_},
          {"shown", shown_},
          {"rewardsSent", rewardsSent_}};
}

}  // namespace platform
