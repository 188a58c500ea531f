/*
 * Turns the publisher's settings into downloaded advert pictures. A settings notification reaches
 * ServerCallBack, which decides whether adverts are on; StartAds then checks the ids, stores them
 * in shared records and starts the LoadPic routines through LoadImage. Each routine writes its
 * sprite into the record it was given, so a reader of bigAdData or moregamesAdData must expect a
 * record without a sprite until a download succeeds.
 */
#include "services/publisher/QorInHouseAds.h"

#include <span>

#include "engine/core/Log.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform.h"
#include "engine/render/ImageDecode.h"
#include "services/ads/QorBridge.h"
#include "services/publisher/PackageId.h"
#include "services/publisher/QorSettings.h"

namespace {
// A promoted picture is never bigger than a phone screen needs.
constexpr eng::ImageLimits kPictureLimits{eng::BodyCap::kPicture, 2048ull * 2048ull, 2048};

// Returns the id unchanged or an empty string, which LoadImage treats as nothing to load. An empty
// id passes through without a log entry.
std::string CheckedId(const std::string& id, const char* what) {
  if (id.empty() || LooksLikePackageId(id)) return id;
  eng::Log::Error("in-house adverts: dropped {} id \"{}\"", what, id);
  return {};
}
}  // namespace

void QorInHouseAds::OnCreate() { instance = this; }

void QorInHouseAds::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void QorInHouseAds::OnEnable() {
  subscription_ = QorSettings::GameSettingsFetchNotifies.AddListener(
      [this](const std::string& msg) { ServerCallBack(msg); });
}

void QorInHouseAds::OnDisable() {
  // The listener captures this, so it must not stay registered after the component is disabled.
  if (subscription_) QorSettings::GameSettingsFetchNotifies.RemoveListener(subscription_);
  subscription_ = 0;
}

void QorInHouseAds::ServerCallBack(const std::string& msg) {
  eng::Log::Info("Server Call Back {}", msg);
  const QorBasicGameSettingsData& s = QorSettings::basicSettings;
  disableAds = s.adsVisibility == 0 || eng::Platform::Version() == s.disableAdsVersions;
  if (!disableAds) StartAds();
}

std::vector<std::string> QorInHouseAds::SplitIds(const std::string& list) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  // For "a.b||c.d" the pieces are "a.b", "" and "c.d", and the empty one is dropped. The last
  // piece sets bar to 8, the list size, so start becomes 9 and the loop ends.
  while (start <= list.size()) {
    std::size_t bar = list.find('|', start);
    if (bar == std::string::npos) bar = list.size();
    const std::string piece = CheckedId(list.substr(start, bar - start), "more-games");
    if (!piece.empty()) ids.push_back(piece);
    start = bar + 1;
  }
  return ids;
}

void QorInHouseAds::StartAds() {
  const QorBasicGameSettingsData& s = QorSettings::basicSettings;
  const std::string bigAd = CheckedId(s.bigAd, "big advert");
  const std::string smallAd = CheckedId(s.smallAd, "small advert");
  bigAdData->appId = bigAd;
  smallAdData->appId = smallAd;
  bigAdDataPortrait->appId = bigAd;
  LoadImage(bigAdData, "bigadlandscape", bigAd);
  LoadImage(bigAdDataPortrait, "bigadportrait", bigAd);
  LoadImage(smallAdData, "icons", smallAd);
  // Emptied first so that a repeated notification does not duplicate entries. A routine still
  // running holds its own reference to its record, so clearing the list cannot leave it dangling.
  moregamesAdData.clear();
  for (const std::string& id : SplitIds(s.moregamesAd)) {
    auto data = std::make_shared<InHouseAdsData>();
    data->appId = id;
    moregamesAdData.push_back(data);
    LoadImage(data, "moregames", id);
  }
}

void QorInHouseAds::LoadImage(InHouseAdsDataRef data, const std::string& folder,
                              const std::string& id, std::function<void()> methodCall) {
  // Nothing to ask for without an image server or an id; the picture stays as it is.
  if (imglink.empty() || id.empty() || !data) return;
  StartRoutine("LoadPic", LoadPic(std::move(data), imglink + folder + "/" + id + ".jpg", id,
                                  std::move(methodCall)));
}

eng::Routine QorInHouseAds::LoadPic(InHouseAdsDataRef data, std::string url, std::string id,
                                    std::function<void()> methodCall) {
  auto request = eng::WebRequest::Get(url, limits);
  eng::Http::Send(request);
  co_await eng::WaitForRequest(request);
  std::shared_ptr<eng::Image> image;
  if (request->succeeded()) {
    const auto& body = request->text();
    image = eng::DecodeImage(
        std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), kPictureLimits);
  }
  if (image) {
    data->sprite = QorBridge::ConvertTextureToSprite(*image);
  } else {
    eng::Log::Error("in-house adverts: no picture from {}: {}", url,
                    request->succeeded() ? "not a usable picture" : request->error());
    // Only a caller that passed methodCall gets the toast and a cleared sprite; otherwise an
    // earlier picture stays.
    if (methodCall) {
      QorBridge::ToastMessage("Image not found for \n" + id);
      data->sprite = nullptr;
    }
  }
  // Runs on success and failure alike, after the sprite is settled.
  if (methodCall) methodCall();
}
