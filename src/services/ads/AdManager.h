#pragma once
// AdManager: the one object through which the game's screens ask for adverts. It lives for the
// whole process (the start scene creates it), forwards every request to the publisher bridge,
// hands earned rewards to the game handler chosen by `rewardType`, runs the start-up advert
// sequence that leads to the menu, opens the game's store page and rotates the mini advert.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/seq/Routine.h"
#include "ui/PageAds.h"

class AdManager : public eng::ComponentT<AdManager>, public PageAds {
 public:
  // --- class-wide ------------------------------------------------------------------------------
  static inline eng::Ref<AdManager> _instance;
  /// Which handler the next earned reward goes to: 0 skip level, 1 video coins, 2 chest,
  /// 3 character-page coins, 4 character unlock; anything else pays nothing.
  static inline int rewardType = -1;
  /// Puts the class-wide fields back to their start values (a fresh run; test set-up).
  static void ResetState();
  /// The live facade; when none is recorded, the first one in the loaded scenes.
  static AdManager* Instance();

  // --- set by the scene ------------------------------------------------------------------------
  std::string PackageName;
  eng::Ref<eng::GameObject> Loadingpopup;
  eng::Ref<eng::GameObject> Miniad;
  eng::Ref<eng::GameObject> MiniadButton1, MiniadButton2, MiniadButton3;
  /// Description shown by the rate-us popup.
  std::string Ratetext;
  /// "1": the mini advert panel shows.
  std::string miniadnum = "1";
  /// The mini-advert button shown next, 1..3.
  int adnum = 1;

  AdManager();

  /// The first facade keeps itself across scene loads; later ones remove themselves.
  void OnCreate() override;
  void OnDestroy() override;

  // --- PageAds ---------------------------------------------------------------------------------
  /// "1": pages ask for interstitials when they change.
  std::string Adsinpagesnum() const override { return adsinpagesnum_; }
  void SetAdsinpagesnum(std::string value) { adsinpagesnum_ = std::move(value); }
  /// An interstitial (paced by the bridge).
  void ShowInterstitial() override;

  /// `rewardType` = `type`, then a rewarded video.
  void ShowRewardedFor(int type) override;
  /// A rewarded video; its reward is dispatched by `rewardType`.
  void ShowRewarded();
  void OnRewardedEarned();
  /// The game's own store page.
  void RateUS() override;
  std::string RatePrompt() const override { return Ratetext; }
  void Callminiad();
  void Hideminiad() override;
  /// The start-up sequence: big advert, app-open advert, then the scene at build position 1.
  eng::Routine LoadGame();
  void Callnextscene();

 private:
  std::string adsinpagesnum_ = "1";
};
