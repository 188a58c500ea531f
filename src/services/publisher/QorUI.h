#pragma once
// QorUI: the service overlay. Shows the in-house big advert (portrait or landscape variant) whose
// picture and download button open the promoted game's store page, the toasts of the whole game
// (the platform's own toasts are drawn by the engine in the same place), and hides the network
// banner while a panel covers the screen, restoring it on close. Also opens the more-games page.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ads/AdTargets.h"
#include "services/publisher/QorInHouseAds.h"

/// The widgets of one big-advert variant.
struct MoreGamesContent {
  eng::Ref<eng::ui::RectTransform> rect;
  eng::Ref<eng::ui::Image> img;  // carries a button too
  std::string appid;
  eng::Ref<eng::ui::Button> btnDownload;
};

class QorUI : public eng::ComponentT<QorUI>, public ServiceOverlay {
 public:
  static inline eng::Ref<QorUI> instance;
  static void ResetState() { instance = nullptr; }

  eng::Ref<eng::ui::Text> textToastMsg;
  eng::Ref<eng::GameObject> objToastMsg;
  bool loadBannerOnClose = false;
  /// Toasts shown so far (the state dump reports it).
  int toastsShown = 0;
  MoreGamesContent bigAdContentP;
  MoreGamesContent bigAdContentL;
  /// Opens the more-games page (the scene supplies it).
  std::function<void()> openMoreGamesPage;

  void OnCreate() override;
  void OnDestroy() override;

  // --- ServiceOverlay --------------------------------------------------------------------------
  /// Toast for 2 s of game time; a new one replaces the text and restarts the 2 s.
  void ShowToastMsg(const std::string& msg) override;
  void ShowBigAd() override;
  bool IsBigAdActive() const override;
  void ShowExitAd() override;
  void ShowBannerIfWasShowing() override;
  /// Logs the orientation, refreshes the big advert, opens the publisher's developer page.
  void ShowMoreGames() override;

  void DisableToastMessage();
  void ButtonCloseBigAd();
  void ButtonCloseExitPic();
  void ButtonCloseMoreGames();
  void SetMoreGames();
  void SetLinkAndImage(MoreGamesContent& toContent, const InHouseAdsData& data, bool enableRect);
  void HideBannerForOverlapping();
  static bool IsPortrait();
  /// The in-house more-games page of icons.
  void OpenMoreGamesPage();
};
