#pragma once
// What the pages ask of the ad facade: adverts when a page opens, the skip-level video, the store
// page of the game and the rate text. The facade implements it and points `facade` at itself when
// it is created; until then no page asks for an advert.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PageAds {
 public:
  virtual ~PageAds() = default;
  /// The facade's "Adsinpagesnum" setting ("1": the bonus-complete page shows an interstitial).
  virtual std::string Adsinpagesnum() const = 0;
  virtual void ShowInterstitial() = 0;
  /// Hides the small advert shown over the race.
  virtual void Hideminiad() {}
  /// Opens the game's page in the app store.
  virtual void RateUS() {}
  /// The question the rate popup asks.
  virtual std::string RatePrompt() const { return {}; }
  /// Sets the facade's reward type and asks for a rewarded video.
  virtual void ShowRewardedFor(int rewardType) = 0;

  /// The text shown when no rewarded video can be offered.
  static constexpr const char* kNotReadyText = "Rewarded ad is not ready yet.";
  /// A rewarded video whose reward goes to the handler of `rewardType`; without a facade the
  /// player is told that no video is ready.
  static void RequestRewarded(int rewardType);

  /// The ad facade (a component), tested for existence.
  static inline eng::Ref<PageAds> facade;
  /// The facade, or null while there is none.
  static PageAds* Current() { return facade.Get(); }
  static void ResetState() { facade.Reset(); }
};
