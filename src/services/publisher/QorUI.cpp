/*
 * Fills both big-advert variants from the in-house advert data, shows the one that fits the screen
 * and coordinates it with the toasts and the network banner. ShowBigAd refreshes the variants
 * through SetMoreGames, which leaves both hidden, then activates one and hides the banner.
 * HideBannerForOverlapping keeps the banner's earlier visibility in loadBannerOnClose, and the
 * close buttons use it to bring the banner back. The object registers itself both as
 * QorUI::instance and as the ServiceOverlay that other code calls.
 */
#include "services/publisher/QorUI.h"

#include "engine/core/Log.h"
#include "engine/platform.h"
#include "services/ads/QorBridge.h"
#include "services/publisher/QorGames.h"

namespace {

void SetRoot(MoreGamesContent& c, bool on) {
  if (c.rect) c.rect->gameObject().SetActive(on);
}

bool RootVisible(const MoreGamesContent& c) {
  // Reads the state in the hierarchy, so a variant under an inactive parent counts as not visible.
  return c.rect && c.rect->gameObject().activeInHierarchy();
}

// Every later click opens the store page of the variant's id at the time of the click.
void BindStoreLink(eng::ui::Button* button, MoreGamesContent& content) {
  if (!button) return;
  // SetLinkAndImage runs on each refresh; without this, listeners would pile up and one click
  // would open the page several times. It also drops listeners added by other code.
  button->onClick.RemoveAllListeners();
  MoreGamesContent* target = &content;
  eng::Ref<QorUI> owner = QorUI::instance;
  // The target points into the QorUI object, so the owner is tested before the target is read.
  button->onClick.AddListener([owner, target] {
    if (owner && !target->appid.empty())
      eng::Platform::Get().OpenURL(QorBridge::urlPlayStore + target->appid);
  });
}

}  // namespace

void QorUI::OnCreate() {
  instance = this;
  ServiceOverlay::instance = this;
}

void QorUI::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
  if (ServiceOverlay::instance.Get() == this) ServiceOverlay::instance = nullptr;
}

void QorUI::ShowToastMsg(const std::string& msg) {
  ++toastsShown;
  if (textToastMsg) textToastMsg->SetText(msg);
  if (objToastMsg) objToastMsg->SetActive(true);
  // The pending hide is dropped first: a toast at 0 s followed by one at 1.5 s must vanish at 3.5
  // s, not at 2 s.
  CancelInvoke(&QorUI::DisableToastMessage);
  Invoke(&QorUI::DisableToastMessage, 2.0f);
}

void QorUI::DisableToastMessage() {
  if (objToastMsg) objToastMsg->SetActive(false);
}

void QorUI::SetLinkAndImage(MoreGamesContent& toContent, const InHouseAdsData& data,
                            bool enableRect) {
  SetRoot(toContent, enableRect);
  if (toContent.img) {
    toContent.img->SetSprite(data.sprite);
    BindStoreLink(toContent.img->gameObject().GetComponent<eng::ui::Button>(), toContent);
  }
  toContent.appid = data.appId;
  BindStoreLink(toContent.btnDownload.Get(), toContent);
}

void QorUI::SetMoreGames() {
  QorInHouseAds* ads = QorInHouseAds::instance.Get();
  if (!ads) return;
  SetLinkAndImage(bigAdContentP, *ads->bigAdDataPortrait, false);
  SetLinkAndImage(bigAdContentL, *ads->bigAdData, false);
}

void QorUI::ShowBigAd() {
  SetMoreGames();
  QorInHouseAds* ads = QorInHouseAds::instance.Get();
  if (!ads) return;
  const bool portrait = IsPortrait();
  // Without a picture for the current orientation it stops with both variants hidden and the
  // banner left as it was.
  if (!portrait && !ads->bigAdData->sprite) {
    eng::Log::Info("Big Add Not loaded at Landscape");
    return;
  }
  if (portrait && !ads->bigAdDataPortrait->sprite) {
    eng::Log::Info("Big Add Not loaded at Portrait");
    return;
  }
  SetRoot(bigAdContentP, portrait);
  SetRoot(bigAdContentL, !portrait);
  HideBannerForOverlapping();
}

bool QorUI::IsBigAdActive() const {
  return RootVisible(bigAdContentP) || RootVisible(bigAdContentL);
}

void QorUI::ButtonCloseBigAd() {
  ShowBannerIfWasShowing();
  SetRoot(bigAdContentP, false);
  SetRoot(bigAdContentL, false);
}

void QorUI::ShowExitAd() { SetMoreGames(); }

void QorUI::ButtonCloseExitPic() { ShowBannerIfWasShowing(); }

void QorUI::ShowMoreGames() {
  eng::Log::Info("Screen Orientation {}", IsPortrait() ? "Portrait" : "Landscape");
  SetMoreGames();
  eng::Platform::Get().OpenURL(QorGames::urlPlayStoreAccount);
}

void QorUI::ButtonCloseMoreGames() { ShowBannerIfWasShowing(); }

void QorUI::HideBannerForOverlapping() {
  // Read before the banner is hidden, since afterwards its earlier state could no longer be told.
  loadBannerOnClose = QorBridge::IsBannerVisible();
  QorBridge::HideBanner();
}

void QorUI::ShowBannerIfWasShowing() {
  if (!loadBannerOnClose) return;
  // Reset before showing, so a second close does not bring the banner up again.
  loadBannerOnClose = false;
  QorBridge::ShowBanner();
}

bool QorUI::IsPortrait() {
  // Any orientation value other than Portrait is treated as landscape.
  return eng::Platform::Orientation() == eng::ScreenOrientation::Portrait;
}

void QorUI::OpenMoreGamesPage() {
  HideBannerForOverlapping();
  if (openMoreGamesPage) openMoreGamesPage();
}
