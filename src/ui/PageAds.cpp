/*
 * Passes a page's rewarded-video request to the ad facade, or shows a toast without one.
 */
#include "ui/PageAds.h"

#include "engine/platform/Toasts.h"

void PageAds::RequestRewarded(int rewardType) {
  if (PageAds* ads = Current()) {
    ads->ShowRewardedFor(rewardType);
    return;
  }
  eng::Toasts::Show(kNotReadyText);
}
