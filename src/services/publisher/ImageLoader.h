#pragma once
// ImageLoader: a full-screen advert image over the menu with a close button drawn in the corner,
// and an advert picture download that shows its progress in a bar and a percentage text. The
// download is bounded like every other (size cap, time-outs).

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/net/WebRequest.h"
#include "engine/seq/Routine.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ImageLoader : public eng::ComponentT<ImageLoader>, public eng::ui::GuiHandler {
 public:
  static inline eng::Ref<ImageLoader> mee;
  static inline bool needChartBoost = true;
  static void ResetState() {
    mee = nullptr;
    needChartBoost = true;
  }

  eng::Ref<eng::GameObject> menuImg;
  /// Look of the close button; its normal state needs a background picture.
  std::optional<eng::ui::GuiStyle> closeBtn;
  bool closeButtonIsLeftSide = false;
  int menuLevelLoadTime = 1;
  eng::Ref<eng::ui::Image> fillBar;
  eng::Ref<eng::ui::Text> ProgressStatus;
  eng::Ref<eng::GameObject> ProgressBar;
  eng::Vec3 progressBarLocalScale{0.0f};
  float progressScaleValue = 0;
  std::shared_ptr<eng::WebRequest> www2;
  bool isShowingMenuAd = false;
  std::string menuLevelName = "EnterUrMenupageName";
  std::string gamePackageName = "YouPackageName";
  bool isPortraitGame = false;
  eng::RequestLimits limits{eng::BodyCap::kPicture, 4000, 15000, 3};

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void OnGUI() override;

  void loadImageForMenuAd(const std::string& menuAdVal, const std::string& imageToLoad);
  void loadmenusomedelay() {}
  eng::Routine LoadImage(std::string imgg);
  void menuClickFun();
  void MovementControl(eng::Vec3 /*position*/) {}

  /// The close button's square for a screen width: side W/15, 10 px from the top.
  eng::ui::GuiRect CloseButtonRect(int screenWidth) const;
};
