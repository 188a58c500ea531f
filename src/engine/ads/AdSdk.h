#pragma once
// The advertising SDK as the ad network controller (services/ads) uses it: configuration,
// initialisation, the six ad formats with their events, and the run-on-main-thread queue. The
// desktop build plugs in the sandbox network (platform/sandbox); a phone build plugs in the mobile
// SDK (docs/android.md). It sits in the engine so that the platform adapters can implement it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ads {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class AdOrientation { Portrait, Landscape };

/// Size of a banner in density-independent pixels.
struct AdSize {
  int width = 320;
  int height = 50;
  /// The standard phone banner.
  static AdSize Banner() { return {320, 50}; }
};

/// One ad request; the controller puts a single targeting keyword on each.
struct AdRequest {
  std::vector<std::string> keywords;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& AddKeyword(std::string keyword) {
    request_.keywords.push_back(std::move(keyword));
    return *this;
  }
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

/// Applied to every later request.
struct RequestConfiguration {
  /// -1 unspecified, 0 not child-directed, 1 child-directed.
  int tagForChildDirectedTreatment = -1;
  /// Devices that receive test adverts ("SIMULATOR" for emulators and the desktop).
  std::vector<std::string> testDeviceIds;
};

enum class AdapterState { NotReady, Ready };
struct AdapterStatus {
  AdapterState state = AdapterState::NotReady;
  std::string description;
};
/// Adapter name to its state, as the initialisation reports it.
using AdapterStatusMap = std::map<std::string, AdapterStatus>;

struct AdError {
  int code = 0;
  std::string message;
};

struct Reward {
  std::string type;
  double amount = 0;
};

/// Revenue of one impression (micro-units of the currency).
struct AdValue {
  long long valueMicros = 0;
  std::string currencyCode;
};

/// A banner view. Events come on the main thread.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetPosition(AdPosition position) = 0;
  virtual void Destroy() = 0;

  std::function<void()> OnLoaded;
  std::function<void(const AdError&)> OnFailedToLoad;
  std::function<void()> OnOpening;
  std::function<void()> OnClosed;
};

/// A full-screen interstitial (also the text-only one). Events come on the main thread.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  /// True only after the loaded event, until shown or destroyed.
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;

  std::function<void()> OnLoaded;
  std::function<void(const AdError&)> OnFailedToLoad;
  std::function<void()> OnOpening;
  std::function<void()> OnClosed;
};

/// A rewarded video. Events come on the main thread; the reward event fires once per earned
/// reward (a faulty network may not keep that promise).
class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;

  std::function<void()> OnLoaded;
  std::function<void(const AdError&)> OnFailedToLoad;
  std::function<void()> OnOpening;
  std::function<void(const AdError&)> OnFailedToShow;
  std::function<void()> OnClosed;
  std::function<void(const Reward&)> OnEarnedReward;
};

/// A rewarded interstitial, delivered already loaded. Events come on a worker thread.
class RewardedInterstitialAd {
 public:
  virtual ~RewardedInterstitialAd() = default;
  /// `onReward` is called (on a worker thread) when the reward is earned.
  virtual void Show(std::function<void(const Reward&)> onReward) = 0;

  std::function<void()> OnPresented;
  std::function<void()> OnDismissed;
  std::function<void(const AdError&)> OnFailedToPresent;
};

/// An app-open advert, delivered already loaded. Events come on a worker thread.
class AppOpenAd {
 public:
  virtual ~AppOpenAd() = default;
  virtual void Show() = 0;
  virtual void Destroy() = 0;

  std::function<void()> OnDismissed;
  std::function<void(const AdError&)> OnFailedToPresent;
  std::function<void()> OnPresented;
  std::function<void()> OnImpressionRecorded;
  std::function<void(const AdValue&)> OnPaid;
};

/// Load result of the formats that are delivered by a static load: exactly one of ad or error.
template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

class AdSdk {
 public:
  virtual ~AdSdk() = default;

  /// Whether the game's loop pauses while a full-screen advert covers it.
  virtual void SetAppPauseOnBackground(bool pause) = 0;
  virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
  /// Starts the SDK; `done` gets the adapter states once initialisation has ended.
  virtual void Initialize(std::function<void(const AdapterStatusMap&)> done) = 0;

  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                       AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;
  /// The callback comes on a worker thread.
  virtual void LoadRewardedInterstitialAd(const std::string& unitId, const AdRequest& request,
                                          LoadCallback<RewardedInterstitialAd> done) = 0;
  /// The callback comes on a worker thread.
  virtual void LoadAppOpenAd(const std::string& unitId, AdOrientation orientation,
                             const AdRequest& request, LoadCallback<AppOpenAd> done) = 0;

  /// Runs `action` on the main thread during the next frame update; callable from any thread.
  virtual void RunOnMainThread(std::function<void()> action) = 0;
  /// The SDK's own debugging page; `closed` runs when it is closed.
  virtual void OpenAdInspector(std::function<void()> closed) = 0;
  /// Starts the SDK of an additional mediation network through its adapter.
  virtual void StartMediationAdapter(const std::string& adapterName) = 0;
};

}  // namespace ads
