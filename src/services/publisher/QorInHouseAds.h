#pragma once
// QorInHouseAds: downloads one picture per game the settings promote (big advert in both
// orientations, small icon, the more-games list) from the publisher's image server and keeps it
// with the game's package id. Ids that do not look like package ids are dropped.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/image/Sprite.h"
#include "engine/net/WebRequest.h"
#include "engine/seq/Routine.h"
#include "engine/ui/UiEvent.h"

/// One promoted game: its picture (or none) and package id.
struct InHouseAdsData {
  eng::SpriteRef sprite;
  std::string appId;
};
using InHouseAdsDataRef = std::shared_ptr<InHouseAdsData>;

class QorInHouseAds : public eng::ComponentT<QorInHouseAds> {
 public:
  static inline eng::Ref<QorInHouseAds> instance;
  static void ResetState() { instance = nullptr; }

  bool disableAds = false;
  InHouseAdsDataRef bigAdData = std::make_shared<InHouseAdsData>();
  InHouseAdsDataRef bigAdDataPortrait = std::make_shared<InHouseAdsData>();
  InHouseAdsDataRef smallAdData = std::make_shared<InHouseAdsData>();
  std::vector<InHouseAdsDataRef> moregamesAdData;
  /// Base of every picture address: the image server followed by "mobilegames/datagames/imgads/".
  std::string imglink;
  eng::RequestLimits limits{eng::BodyCap::kPicture, 4000, 10000, 3};

  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Settings notification: switches the adverts off or starts the downloads.
  void ServerCallBack(const std::string& msg);
  /// Downloads every picture the settings name.
  void StartAds();
  /// Starts one picture download.
  void LoadImage(InHouseAdsDataRef data, const std::string& folder, const std::string& id,
                 std::function<void()> methodCall = nullptr);
  eng::Routine LoadPic(InHouseAdsDataRef data, std::string url, std::string id,
                       std::function<void()> methodCall);

  /// Pieces of a "|"-separated list that look like package ids, in order.
  static std::vector<std::string> SplitIds(const std::string& list);

 private:
  eng::ui::ListenerId subscription_ = 0;
};
