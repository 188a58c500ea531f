/*
 * Builds clickable store icons from the records QorInHouseAds holds. OnStart goes through them
 * once, and NewIcon clones the template under the scroll panel for each record with a sprite;
 * pictures that arrive later are not added.
 */
#include "services/publisher/QorMoreGames.h"

#include "engine/platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/ads/QorBridge.h"
#include "services/publisher/QorInHouseAds.h"

eng::GameObject* QorMoreGames::NewIcon() {
  if (!iconTemplate || !scrollPanelParent) return nullptr;
  eng::GameObject& icon = eng::Instantiate(*iconTemplate, &scrollPanelParent->gameObject());
  icon.transform().SetLocalScale(eng::Vec3(1.0f));
  icon.SetActive(true);
  ++iconCount;
  return &icon;
}

void QorMoreGames::OnStart() {
  QorInHouseAds* ads = QorInHouseAds::instance.Get();
  if (!ads) return;
  for (const InHouseAdsDataRef& data : ads->moregamesAdData) {
    if (!data || !data->sprite) continue;
    eng::GameObject* icon = NewIcon();
    // NewIcon returns null only when the template or the panel is missing, so the remaining
    // entries could not be placed either.
    if (!icon) return;
    if (auto* image = icon->GetComponentInChildren<eng::ui::Image>())
      image->SetSprite(data->sprite);
    if (auto* button = icon->GetComponentInChildren<eng::ui::Button>()) {
      // The address is copied into the listener, so a click does not depend on the record still
      // existing.
      const std::string url = QorBridge::urlPlayStore + data->appId;
      button->onClick.AddListener([url] { eng::Platform::Get().OpenURL(url); });
    }
  }
}

void QorMoreGames::CreateGameIcons(int length) {
  for (int i = 0; i < length; ++i) NewIcon();
}

void QorMoreGames::OpenUrl(const std::string& url) { eng::Platform::Get().OpenURL(url); }
