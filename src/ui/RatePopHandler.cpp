#include "ui/RatePopHandler.h"

#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "ui/PageAds.h"

namespace {
void SetActive(const eng::Ref<eng::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
}  // namespace

void RatePopHandler::OnCreate() {
  instance = this;
  gameObject().SetActive(false);
}

void RatePopHandler::Open() {
  gameObject().SetActive(true);
  for (auto& star : FillStars) SetActive(star, false);
  SetActive(ThankYouBtn, false);
  SetActive(RateBtn, false);
  // Without a facade (or its text) the question the scene wrote stays.
  if (PageAds* ads = PageAds::Current(); Desc && ads && !ads->RatePrompt().empty())
    Desc->SetText(ads->RatePrompt());
  if (PopUp) {
    eng::Transform& panel = PopUp->transform();
    eng::Tween::Kill(panel);
    panel.SetLocalPosition({0, 1000, 0});
    eng::Tween::LocalMove(panel, {0, 0, 0}, 0.4f).SetEase(eng::Ease::Spring);
  }
}

void RatePopHandler::Close() { gameObject().SetActive(false); }

void RatePopHandler::StarClick(int StarCount) {
  SetActive(RateBtn, false);
  SetActive(ThankYouBtn, false);
  // Exactly the stars up to the tap: a lower tap after a higher one takes the higher ones back.
  for (std::size_t i = 0; i < FillStars.size(); ++i)
    SetActive(FillStars[i], static_cast<int>(i) < StarCount);
  SetActive(StarCount > kStoreThreshold ? RateBtn : ThankYouBtn, true);
}

void RatePopHandler::ThankYouClick() {
  eng::Prefs::SetString(kIsRatedKey, "true");
  Answered();
}

void RatePopHandler::RateClick() {
  eng::Prefs::SetString(kIsRatedKey, "true");
  eng::Platform::Get().OpenURL("market://details?id=" + eng::Platform::PackageId());
  Answered();
}

void RatePopHandler::Answered() {
  // Copied: a subscriber may change the list.
  const auto subscribers = RateSuccessCallBack;
  for (const auto& callback : subscribers)
    if (callback) callback();
  Close();
}

bool RatePopHandler::IsRated() { return eng::Prefs::GetString(kIsRatedKey, "false") == "true"; }

void RatePopHandler::ResetState() {
  instance.Reset();
  RateSuccessCallBack.clear();
}
