/*
 * Runs an advert picture download with its progress display and, separately, draws a close button
 * over an advert image. loadImageForMenuAd starts the LoadImage routine, which puts its request in
 * www2; OnUpdate then polls that request while isShowingMenuAd is set. OnGUI draws only while
 * menuImg is set, and a click on the button goes to menuClickFun, which destroys the image and
 * disables the component.
 */
#include "services/publisher/ImageLoader.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform.h"

void ImageLoader::OnCreate() {
  if (ProgressBar) progressBarLocalScale = ProgressBar->transform().localScale();
}

void ImageLoader::OnStart() {
  mee = this;
  if (!closeBtn || !closeBtn->normal.background) {
    eng::Log::Warning("Hello...Pls add Close button image to the CloseBtn style in ImageLoader");
    eng::Platform::Get().HostMessage("Check: Close Button In ImageLoader.");
  }
}

void ImageLoader::OnDestroy() {
  // A newer loader may have taken mee in its own OnStart, so only the current holder clears it.
  if (mee.Get() == this) mee = nullptr;
}

void ImageLoader::loadImageForMenuAd(const std::string& menuAdVal, const std::string& imageToLoad) {
  int value = 0;
  const auto [end, ec] =
      std::from_chars(menuAdVal.data(), menuAdVal.data() + menuAdVal.size(), value);
  // The whole text must parse to 1: "1" passes, while "1x", "2" and an empty text do not.
  const bool isOne = ec == std::errc() && end == menuAdVal.data() + menuAdVal.size() && value == 1;
  if (isOne && imageToLoad.size() >= 3) {
    StartRoutine("LoadImage", LoadImage(imageToLoad));
    return;
  }
  eng::Log::Info("menu advert off ({}, \"{}\")", menuAdVal, imageToLoad);
  if (menuLevelLoadTime != 0)
    Invoke(&ImageLoader::loadmenusomedelay, static_cast<float>(menuLevelLoadTime));
}

eng::Routine ImageLoader::LoadImage(std::string imgg) {
  isShowingMenuAd = true;
  www2 = eng::WebRequest::Get(imgg, limits);
  eng::Http::Send(www2);
  co_await eng::WaitForRequest(www2);
  if (!www2->succeeded()) eng::Log::Info("menu advert download failed: {}", imgg);
}

void ImageLoader::OnUpdate() {
  if (!isShowingMenuAd || !www2) return;
  // A failed request reports no progress of its own: the bar stays where it was.
  if (www2->isDone() && !www2->succeeded()) return;
  // A fraction of 0.456 fills the bar to 0.456 and shows "45%", because the cast drops the rest.
  const float p = std::clamp(www2->downloadProgress(), 0.0f, 1.0f);
  progressScaleValue = p;
  progressBarLocalScale.x = p;
  if (fillBar) fillBar->SetFillAmount(p);
  if (ProgressStatus) ProgressStatus->SetText(std::to_string(static_cast<int>(p * 100)) + "%");
}

eng::ui::GuiRect ImageLoader::CloseButtonRect(int w) const {
  // With w = 1080 the side is 72 and x is 90 on the left or 990 on the right, where the button
  // ends at 1062.
  const int side = w / 15;
  const int x = closeButtonIsLeftSide ? w / 12 : w - w / 12;
  return {static_cast<float>(x), 10.0f, static_cast<float>(side), static_cast<float>(side)};
}

void ImageLoader::OnGUI() {
  if (!menuImg) return;
  const eng::ui::GuiStyle plain{};
  if (eng::ui::Gui::Button(CloseButtonRect(eng::Platform::ScreenWidth()), "",
                           closeBtn ? *closeBtn : plain))
    menuClickFun();
}

void ImageLoader::menuClickFun() {
  if (menuImg) eng::Destroy(menuImg.Get());
  menuImg = nullptr;
  SetEnabled(false);
}
