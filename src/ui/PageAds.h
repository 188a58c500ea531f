#pragma once
// What the pages ask of the ad facade: adverts when a page opens, the store page of the game and
// the rate text. The facade implements it and points `facade` at itself when it is created; until
// then no page asks for an advert.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PageAds {
 public:
  virtual ~PageAds() = default;
  /// The facade's "Adsinpagesnum" setting ("1": the bonus-complete page shows an interstitial).
  virtual std::string Adsinpagesnum() const = 0;
  virtual void ShowInterstitial() = 0;
  /// Opens the game's page in the app store.
  virtual void RateUS() {}
  /// The question the rate popup asks.
  virtual std::string RatePrompt() const { return {}; }

  /// The ad facade component (it must also derive from PageAds), tested for existence.
  static inline eng::Ref<eng::Component> facade;
  /// The facade as PageAds, or null while there is none.
  static PageAds* Current() { return dynamic_cast<PageAds*>(facade.Get()); }
  static void ResetState() { facade.Reset(); }
};
