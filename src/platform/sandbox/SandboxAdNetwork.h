#pragma once
// The sandbox advertising network of the desktop build and the tests: it behaves like a phone's
// ad SDK. Loads take `latency` real seconds and are filled at the `fill` rate; the rewarded
// interstitial and app-open formats call back on a worker thread, the others on the main thread;
// the run-on-main-thread queue runs during the next frame. A shown advert is a page over the
// game, which holds still (and stays silent) while it is covered. It can be told to fail.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/AdSdk.h"
#include "engine/core/System.h"
#include "platform/sandbox/SandboxAdConfig.h"
#include "platform/sandbox/SandboxAdPage.h"
#include "platform/sandbox/WorkerThread.h"

namespace platform {

class SandboxAdNetwork final : public eng::System, public ads::AdSdk {
 public:
  enum class Format { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

  /// Seconds before an interstitial can be closed, and of a rewarded video's countdown.
  static constexpr double kInterstitialCloseDelay = 2.0;
  static constexpr double kRewardCountdown = 5.0;

  explicit SandboxAdNetwork(SandboxAdConfig config = {}, std::uint64_t seed = 0);
  ~SandboxAdNetwork() override;

  const SandboxAdConfig& config() const { return config_; }
  void SetConfig(const SandboxAdConfig& config) { config_ = config; }

  /// The network when the current engine has one, else null.
  static SandboxAdNetwork* Current();

  // --- System ----------------------------------------------------------------------------------
  void Update(float dt) override;

  // --- AdSdk -----------------------------------------------------------------------------------
  void SetAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
  void SetRequestConfiguration(const ads::RequestConfiguration& configuration) override;
  void Initialize(std::function<void(const ads::AdapterStatusMap&)> done) override;
  std::shared_ptr<ads::BannerView> CreateBannerView(const std::string& unitId, ads::AdSize size,
                                                    ads::AdPosition position) override;
  std::shared_ptr<ads::InterstitialAd> CreateInterstitialAd(const std::string& unitId) override;
  std::shared_ptr<ads::RewardedAd> CreateRewardedAd(const std::string& unitId) override;
  void LoadRewardedInterstitialAd(const std::string& unitId, const ads::AdRequest& request,
                                  ads::LoadCallback<ads::RewardedInterstitialAd> done) override;
  void LoadAppOpenAd(const std::string& unitId, ads::AdOrientation orientation,
                     const ads::AdRequest& request,
                     ads::LoadCallback<ads::AppOpenAd> done) override;
  void RunOnMainThread(std::function<void()> action) override;
  void OpenAdInspector(std::function<void()> closed) override;
  void StartMediationAdapter(const std::string& adapterName) override;

  // --- the advert on screen, for players and the driver ------------------------------------------
  /// "watch" (plays to its end, then closes), "close" (the close button: a rewarded video closed
  /// before its countdown ran out pays nothing), "skip" (plays to its end without closing).
  /// False with `error` when nothing is on screen or the close button is not shown yet.
  bool Act(const std::string& action, std::string& error);
  bool fullScreenShown() const { return showing_ != nullptr; }
  /// Each load under way, the advert and banner on screen, the settings and counters.
  nlohmann::json State() const;

  // --- used by the sandbox's ad objects --------------------------------------------------------
  /// Starts a load; `done` runs on the main thread with the outcome once the latency is over.
  void StartLoad(Format format, const std::string& unitId,
                 std::function<void(std::optional<ads::AdError>)> done);
  /// Whether this show is to fail (rolled once per show).
  bool RollShowFailure();
  /// Calls `fn` on the worker thread or at once, as the format's callbacks come.
  void Deliver(bool onWorker, std::function<void()> fn);

  /// A full-screen advert on screen and the events it sends.
  struct Session {
    Format format = Format::Interstitial;
    std::string unitId;
    bool onWorker = false;  // its callbacks come on the worker thread
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> rewarded;  // empty: not a rewarded format
  };
  /// Puts the advert on screen; false when another one is showing.
  bool Present(Session session);
  void ShowBanner(const void* owner, ads::AdPosition position);
  void HideBanner(const void* owner);

 private:
  struct PendingLoad {
    Format format;
    std::string unitId;
    double due;  // real seconds
    std::function<void(std::optional<ads::AdError>)> done;
  };
  struct Showing;

  void RunMainQueue();
  void AdvanceLoads();
  void AdvanceShowing(double realSeconds);
  /// The reward, as the network's fault settings deliver it.
  void PayReward();
  void SendReward(const Session& session);
  /// Puts `s` on screen over the game, which holds still and falls silent.
  void Cover(std::unique_ptr<Showing> s);
  bool Close(std::string& error);
  double Chance();
  SandboxAdCreative NextCreative();

  SandboxAdConfig config_;
  std::mt19937_64 rng_;
  ads::RequestConfiguration requestConfig_;
  bool pauseOnBackground_ = false;
  int creatives_ = 0;
  std::vector<SandboxAdCreative> painted_;
  int loadsStarted_ = 0;
  int shown_ = 0;
  int rewardsSent_ = 0;
  std::vector<PendingLoad> loads_;
  std::unique_ptr<Showing> showing_;
  std::unique_ptr<SandboxBannerStrip> banner_;
  const void* bannerOwner_ = nullptr;
  std::string bannerPosition_;
  std::function<void(const ads::AdapterStatusMap&)> initDone_;
  double initDue_ = -1;
  std::mutex queueMutex_;
  std::vector<std::function<void()>> mainQueue_;
  // Last: the worker stops first, while everything its tasks reach still exists.
  WorkerThread worker_;
};

}  // namespace platform
