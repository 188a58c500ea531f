// The two button components that call the ad facade.

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "services/ads/AdManager.h"
#include "services/ads/ShowInterstitialAdButton.h"
#include "services/ads/ShowRewardedAdButton.h"

// The facade is looked up at each press rather than at start, so the button does nothing while
// none exists.
void ShowInterstitialAdButton::OnStart() {
  if (auto* button = GetComponent<eng::ui::Button>())
    button->onClick.AddListener([] {
      if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitial();
    });
}

// This leaves rewardType alone, so the reward follows whichever value was set last.
void ShowRewardedAdButton::OnStart() {
  if (auto* button = GetComponent<eng::ui::Button>())
    button->onClick.AddListener([] {
      if (AdManager* ads = AdManager::Instance()) ads->ShowRewarded();
    });
}
