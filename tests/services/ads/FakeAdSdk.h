/*
 * Nothing here loads, shows or finishes by itself. The create calls return a fake and keep a
 * shared pointer to the same object, so a test can fire events on the very advert the controller
 * holds. The two load calls without an object keep their callback instead, for the test to call
 * with an advert or an error. Work meant for the main thread waits in mainQueue until RunQueue.
 */
#pragma once
// An advertising SDK that only records: every ad object it makes, every load and show, and the
// run-on-main-thread queue. Tests fire the objects' events themselves.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/core/System.h"

namespace test {

struct FakeBanner : ads::BannerView {
  std::string unitId;
  int loads = 0, shows = 0;
  bool destroyed = false;
  void LoadAd(const ads::AdRequest&) override { ++loads; }
  void Show() override { ++shows; }
  void Hide() override {}
  void SetPosition(ads::AdPosition) override {}
  void Destroy() override { destroyed = true; }
};

struct FakeInterstitial : ads::InterstitialAd {
  std::string unitId;
  ads::AdRequest request;
  int loads = 0, shows = 0;
  // Show leaves `loaded` set, so a test that wants a used-up advert must clear it by hand.
  bool loaded = false, destroyed = false;
  void LoadAd(const ads::AdRequest& r) override {
    ++loads;
    request = r;
  }
  bool IsLoaded() const override { return loaded; }
  void Show() override { ++shows; }
  void Destroy() override { destroyed = true; }
  void FireLoaded() {
    // Set before the event, so a handler that asks IsLoaded gets true.
    loaded = true;
    OnLoaded();
  }
};

struct FakeRewarded : ads::RewardedAd {
  std::string unitId;
  int loads = 0, shows = 0;
  void LoadAd(const ads::AdRequest&) override { ++loads; }
  void Show() override { ++shows; }
};

struct FakeRewardedInterstitial : ads::RewardedInterstitialAd {
  // Kept so that a test can pay the reward when it likes, or twice to check that one advert pays
  // once.
  std::function<void(const ads::Reward&)> onReward;
  int shows = 0;
  void Show(std::function<void(const ads::Reward&)> r) override {
    ++shows;
    onReward = std::move(r);
  }
};

struct FakeAppOpen : ads::AppOpenAd {
  int shows = 0;
  bool destroyed = false;
  void Show() override { ++shows; }
  void Destroy() override { destroyed = true; }
};

// The lists of adverts, units and callbacks only grow, in the order of the calls, so size() is the
// number of requests so far and back() is the newest one.
class FakeAdSdk : public eng::System, public ads::AdSdk {
 public:
  bool pauseOnBackground = false;
  ads::RequestConfiguration config;
  int initializations = 0;
  std::function<void(const ads::AdapterStatusMap&)> initDone;
  std::vector<std::string> mediationStarts;
  std::vector<std::shared_ptr<FakeBanner>> banners;
  std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
  std::vector<std::shared_ptr<FakeRewarded>> rewardeds;
  std::vector<ads::LoadCallback<ads::RewardedInterstitialAd>> riLoads;
  // Filled together with riLoads, so the same index in both belongs to one request. appOpenUnits
  // and appOpenLoads pair up in the same way.
  std::vector<std::string> riUnits;
  std::vector<ads::LoadCallback<ads::AppOpenAd>> appOpenLoads;
  std::vector<std::string> appOpenUnits;
  std::vector<std::function<void()>> mainQueue;

  /// Interstitials made for `unitId`.
  std::vector<std::shared_ptr<FakeInterstitial>> InterstitialsFor(const std::string& unitId) const {
    // Keeps the order of creation. The result is empty when the unit was never requested, so check
    // its size before using front() or back().
    std::vector<std::shared_ptr<FakeInterstitial>> out;
    for (auto& i : interstitials)
      if (i->unitId == unitId) out.push_back(i);
    return out;
  }
  /// Runs what was queued for the main thread.
  void RunQueue() {
    // The queue is moved out before it runs. An action that queues another one then appends to the
    // member and not to the list being walked, which could reallocate under the loop; the new
    // action waits for the next RunQueue.
    auto due = std::move(mainQueue);
    // A moved-from vector is valid but its content is unspecified, hence the explicit clear.
    mainQueue.clear();
    for (auto& f : due) f();
  }

  void SetAppPauseOnBackground(bool p) override { pauseOnBackground = p; }
  void SetRequestConfiguration(const ads::RequestConfiguration& c) override { config = c; }
  void Initialize(std::function<void(const ads::AdapterStatusMap&)> done) override {
    ++initializations;
    // Held back so that the test decides when initialization finishes and which adapter states it
    // reports.
    initDone = std::move(done);
  }
  std::shared_ptr<ads::BannerView> CreateBannerView(const std::string& unit, ads::AdSize,
                                                    ads::AdPosition) override {
    auto b = std::make_shared<FakeBanner>();
    b->unitId = unit;
    banners.push_back(b);
    return b;
  }
  std::shared_ptr<ads::InterstitialAd> CreateInterstitialAd(const std::string& unit) override {
    auto i = std::make_shared<FakeInterstitial>();
    i->unitId = unit;
    interstitials.push_back(i);
    return i;
  }
  std::shared_ptr<ads::RewardedAd> CreateRewardedAd(const std::string& unit) override {
    auto r = std::make_shared<FakeRewarded>();
    r->unitId = unit;
    rewardeds.push_back(r);
    return r;
  }
  void LoadRewardedInterstitialAd(const std::string& unit, const ads::AdRequest&,
                                  ads::LoadCallback<ads::RewardedInterstitialAd> done) override {
    riUnits.push_back(unit);
    riLoads.push_back(std::move(done));
  }
  void LoadAppOpenAd(const std::string& unit, ads::AdOrientation, const ads::AdRequest&,
                     ads::LoadCallback<ads::AppOpenAd> done) override {
    appOpenUnits.push_back(unit);
    appOpenLoads.push_back(std::move(done));
  }
  void RunOnMainThread(std::function<void()> action) override {
    mainQueue.push_back(std::move(action));
  }
  void OpenAdInspector(std::function<void()>) override {}
  void StartMediationAdapter(const std::string& name) override { mediationStarts.push_back(name); }
};

}  // namespace test
