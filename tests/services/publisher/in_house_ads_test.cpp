// In-house adverts: picture downloads from the local server (paths, decoding, hostile pictures,
// the settings switch, package-id checks), the big advert and banner overlap, toasts, and the
// more-games page's icons.

#include <gtest/gtest.h>

#include "../ads/FakeAdNetwork.h"
#include "PublisherFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/publisher/QorMoreGames.h"
#include "services/publisher/QorUI.h"

namespace {

using publisher::Fault;

// A network controller whose banner can be shown and hidden.
class BannerNetwork : public test::FakeAdNetwork {
 public:
  // Tests also write this directly, to begin with a banner on screen without counting a request.
  bool banner = false;
  // Rises only in ShowBanner, which tells a banner brought back from one that was never taken
  // away.
  int bannerRequests = 0;
  void ShowBanner() override {
    banner = true;
    ++bannerRequests;
  }
  void HideBanner() override { banner = false; }
  bool IsBannerVisible() const override { return banner; }
};

// Builds the advert component and its overlay piece by piece in code. The settings are filled in
// the constructor, after the base fixture has reset them and started the server; tests change them
// before starting downloads.
class InHouseAdsTest : public test::PublisherFixture {
 protected:
  InHouseAdsTest() {
    QorSettings::basicSettings.adsVisibility = 1;
    QorSettings::basicSettings.bigAd = "com.podiumdash.skyhopper";
    QorSettings::basicSettings.smallAd = "com.podiumdash.tinytrack";
    // The doubled and the trailing bar produce empty pieces between real ids, so this text holds
    // two adverts.
    QorSettings::basicSettings.moregamesAd = "com.podiumdash.lavaleap||com.podiumdash.pixelpond|";
  }
  // The image address has to be in place before a download starts; the tests trigger that after
  // this returns.
  QorInHouseAds& AddAds() {
    auto& ads = eng::GameObject::Create("InHouse").AddComponent<QorInHouseAds>();
    ads.imglink = ImageBase();
    return ads;
  }
  // Makes one orientation's advert panel: a root with a clickable picture and a separate download
  // button. It is returned switched off, so a panel found active later was opened by the overlay.
  MoreGamesContent Variant(const std::string& name) {
    eng::GameObject& root = eng::GameObject::Create(name);
    MoreGamesContent c;
    c.rect = &eng::ui::RectTransform::Of(root);
    eng::GameObject& pic = eng::GameObject::Create("Picture", &root);
    c.img = &pic.AddComponent<eng::ui::Image>();
    pic.AddComponent<eng::ui::Button>();
    c.btnDownload = &eng::GameObject::Create("Download", &root).AddComponent<eng::ui::Button>();
    root.SetActive(false);
    return c;
  }
  // Gives the overlay both panels and a hidden toast object. Text and object are separate fields
  // because the text is changed on one and visibility on the other.
  QorUI& AddUI() {
    auto& ui = eng::GameObject::Create("Overlay").AddComponent<QorUI>();
    ui.bigAdContentP = Variant("Portrait");
    ui.bigAdContentL = Variant("Landscape");
    eng::GameObject& toast = eng::GameObject::Create("Toast");
    ui.textToastMsg = &toast.AddComponent<eng::ui::Text>();
    ui.objToastMsg = &toast;
    toast.SetActive(false);
    return ui;
  }
  // Reads the addresses from the platform's call record in the order they were opened, so repeated
  // clicks stay visible as repeated entries.
  std::vector<std::string> Opened() const {
    std::vector<std::string> urls;
    for (const auto& c : platform_->CallsNamed("openURL")) urls.push_back(c.args["url"]);
    return urls;
  }
};

TEST_F(InHouseAdsTest, SettingsNotificationDownloadsEveryPictureFromItsFolder) {
  auto& ads = AddAds();
  // The component already listens at this point, so the notification alone starts the downloads.
  QorSettings::GameSettingsFetchNotifies.Invoke("Success");
  ASSERT_TRUE(RunUntilIdle());
  // The server counts hits by full path, and the image path constant lacks the leading slash.
  const std::string base = std::string("/") + publisher::PublisherServer::kImagePath;
  EXPECT_EQ(server_->Hits(base + "bigadlandscape/com.podiumdash.skyhopper.jpg"), 1);
  EXPECT_EQ(server_->Hits(base + "bigadportrait/com.podiumdash.skyhopper.jpg"), 1);
  EXPECT_EQ(server_->Hits(base + "icons/com.podiumdash.tinytrack.jpg"), 1);
  ASSERT_TRUE(ads.bigAdData->sprite && ads.bigAdDataPortrait->sprite && ads.smallAdData->sprite);
  // The shapes prove that each picture landed in its own slot: the landscape one is wider than
  // high, the portrait one the reverse.
  EXPECT_GT(ads.bigAdData->sprite->image->width, ads.bigAdData->sprite->image->height);
  EXPECT_LT(ads.bigAdDataPortrait->sprite->image->width,
            ads.bigAdDataPortrait->sprite->image->height);
  EXPECT_EQ(ads.bigAdDataPortrait->appId, "com.podiumdash.skyhopper");
  ASSERT_EQ(ads.moregamesAdData.size(), 2u);  // the empty pieces are skipped
  EXPECT_EQ(ads.moregamesAdData[0]->appId, "com.podiumdash.lavaleap");
  EXPECT_EQ(ads.moregamesAdData[1]->appId, "com.podiumdash.pixelpond");
  EXPECT_TRUE(ads.moregamesAdData[0]->sprite && ads.moregamesAdData[1]->sprite);
}

TEST_F(InHouseAdsTest, AdvertsOffOrThisVersionDisabledDownloadsNothing) {
  // Round 0 turns adverts off by the visibility switch; round 1 leaves that on but names the
  // running version as disabled. Either one alone must stop the downloads.
  for (int variant = 0; variant < 2; ++variant) {
    auto& ads = AddAds();
    QorSettings::basicSettings.adsVisibility = variant == 0 ? 0 : 1;
    QorSettings::basicSettings.disableAdsVersions = variant == 1 ? eng::Platform::Version() : "";
    ads.ServerCallBack("Success");
    EXPECT_TRUE(ads.disableAds);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FALSE(ads.bigAdData->sprite);
    // The old component is removed and a frame run before the next round adds its own.
    eng::Destroy(&ads.gameObject());
    Frames(1);
  }
  // The server's count covers both rounds, so a request in either would show up here.
  EXPECT_EQ(server_->Hits(std::string("/") + publisher::PublisherServer::kImagePath +
                          "bigadportrait/com.podiumdash.skyhopper.jpg"),
            0);
}

TEST_F(InHouseAdsTest, HostilePicturesLeaveNoPictureAndTheGameRunning) {
  // Every fault gets a new component, so a picture left from an earlier round cannot influence the
  // next.
  for (Fault fault : {Fault::NotAPicture, Fault::HugePicture, Fault::Oversize, Fault::ErrorStatus,
                      Fault::NotFound}) {
    SCOPED_TRACE(static_cast<int>(fault));
    server_->SetFault(fault);
    auto& ads = AddAds();
    ads.StartAds();
    // Going idle shows that the failed transfers came to an end rather than hanging.
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FALSE(ads.bigAdData->sprite);
    EXPECT_FALSE(ads.bigAdDataPortrait->sprite);
    for (const auto& d : ads.moregamesAdData) EXPECT_FALSE(d->sprite);
    eng::Destroy(&ads.gameObject());
    Frames(1);
  }
}

TEST_F(InHouseAdsTest, IdsThatAreNotPackageIdsAreDroppedBeforeAnyRequest) {
  // Put into a picture path, this id would lead out of the image folder to the settings script;
  // the hit count at the end proves that no such request was made.
  QorSettings::basicSettings.bigAd = "../../db/getgamesettings.php?x=";
  // The slash in the second piece and the space in the third rule them out, while the first and
  // last have the form of a package id. Four pieces therefore leave two entries.
  QorSettings::basicSettings.moregamesAd = "com.ok.game|com/evil|a b|com.podiumdash.lavaleap";
  auto& ads = AddAds();
  ads.StartAds();
  ASSERT_TRUE(RunUntilIdle());
  // The rejected id is not stored either, so no button can build a store address from it.
  EXPECT_EQ(ads.bigAdData->appId, "");
  EXPECT_FALSE(ads.bigAdData->sprite);
  ASSERT_EQ(ads.moregamesAdData.size(), 2u);
  EXPECT_EQ(ads.moregamesAdData[0]->appId, "com.ok.game");
  EXPECT_EQ(ads.moregamesAdData[1]->appId, "com.podiumdash.lavaleap");
  EXPECT_EQ(server_->Hits("/db/getgamesettings.php"), 0);
}

TEST_F(InHouseAdsTest, FailedPictureWithCallbackClearsItAndToasts) {
  auto& ads = AddAds();
  AddUI();
  auto data = std::make_shared<InHouseAdsData>();
  // Starts with a picture so that the test can tell clearing it from never having set one.
  data->sprite = eng::Sprite::Shape("s", eng::SpriteShape::Star);
  int called = 0;
  // The callback runs on failure as well, exactly once. It holds a reference to the local counter,
  // which must outlive the transfer, hence the wait on the next line.
  ads.LoadImage(data, "moregames", "com.podiumdash.unknown", [&called] { ++called; });
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(data->sprite);
  EXPECT_EQ(QorUI::instance->textToastMsg->text(), "Image not found for \ncom.podiumdash.unknown");
}

TEST_F(InHouseAdsTest, BigAdvertFollowsOrientationAndBannerComesBackOnlyIfItWasThere) {
  auto& network = eng::GameObject::Create("Net").AddComponent<BannerNetwork>();
  auto& ads = AddAds();
  auto& ui = AddUI();
  // Higher than wide, so the overlay looks for the portrait picture.
  eng::Platform::SetScreenSize(1080, 1920);
  // Only the landscape picture: a portrait screen shows nothing and leaves the banner alone.
  ads.bigAdData->sprite = eng::Sprite::Shape("s", eng::SpriteShape::Star);
  network.banner = true;
  ui.ShowBigAd();
  EXPECT_FALSE(ui.IsBigAdActive());
  EXPECT_TRUE(network.banner);

  ads.bigAdDataPortrait->sprite = eng::Sprite::Shape("h", eng::SpriteShape::Heart);
  // No download ran in this test, so the id is set by hand; the store address below is built from
  // it.
  ads.bigAdDataPortrait->appId = "com.podiumdash.skyhopper";
  ui.ShowBigAd();
  EXPECT_TRUE(ui.bigAdContentP.rect->gameObject().activeSelf());
  EXPECT_FALSE(ui.bigAdContentL.rect->gameObject().activeSelf());
  EXPECT_FALSE(network.banner);
  ui.bigAdContentP.btnDownload->onClick.Invoke();
  // The picture has its own button, so together with the download button two clicks open the same
  // page twice.
  ui.bigAdContentP.img->gameObject().GetComponent<eng::ui::Button>()->onClick.Invoke();
  EXPECT_EQ(Opened(),
            std::vector<std::string>(2, QorBridge::urlPlayStore + "com.podiumdash.skyhopper"));
  ui.ButtonCloseBigAd();
  EXPECT_FALSE(ui.IsBigAdActive());
  EXPECT_TRUE(network.banner);
  // One request in total: the banner was restored by closing, and the earlier attempt without a
  // portrait picture asked for none.
  EXPECT_EQ(network.bannerRequests, 1);

  // No banner before: closing brings none.
  eng::Platform::SetScreenSize(1920, 1080);
  // Clears the flag directly, so the overlay finds no banner to remember when it opens.
  network.banner = false;
  ui.ShowBigAd();
  EXPECT_TRUE(ui.bigAdContentL.rect->gameObject().activeSelf());
  EXPECT_FALSE(ui.bigAdContentP.rect->gameObject().activeSelf());
  ui.ButtonCloseBigAd();
  EXPECT_FALSE(network.banner);
  // Still the single request from the portrait part, so closing asked for nothing this time.
  EXPECT_EQ(network.bannerRequests, 1);
  eng::Platform::SetScreenSize(1080, 1920);
}

TEST_F(InHouseAdsTest, SecondToastReplacesTheFirstAndHides2SecondsAfterIt) {
  auto& ui = AddUI();
  ui.ShowToastMsg("one");
  // 60 frames are one second, so the second toast starts halfway through the first one's two
  // seconds.
  Frames(60);
  ui.ShowToastMsg("two");
  EXPECT_EQ(ui.textToastMsg->text(), "two");
  // 110 frames are about 1.83 s after the second toast but 2.83 s after the first. A hide left
  // over from the first toast would already have closed it.
  Frames(110);
  EXPECT_TRUE(ui.objToastMsg->activeSelf());
  // 125 frames in all, about 2.08 s, is just past the second toast's own limit.
  Frames(15);
  EXPECT_FALSE(ui.objToastMsg->activeSelf());
}

TEST_F(InHouseAdsTest, MoreGamesPageHasIconsOfTheLoadedPicturesInListOrder) {
  QorSettings::basicSettings.moregamesAd =
      "com.podiumdash.lavaleap|com.podiumdash.unknown|com.podiumdash.snowsprint";
  auto& ads = AddAds();
  ads.StartAds();
  ASSERT_TRUE(RunUntilIdle());
  ASSERT_EQ(ads.moregamesAdData.size(), 3u);
  // An entry whose picture failed stays in the list without a sprite, so list positions keep
  // matching the settings text.
  EXPECT_FALSE(ads.moregamesAdData[1]->sprite);

  eng::GameObject& page = eng::GameObject::Create("MoreGamesPage");
  // The page stays off until the template and parent are set, so the component first runs with
  // both in place.
  page.SetActive(false);
  eng::GameObject& row = eng::GameObject::Create("Row", &page);
  eng::GameObject& icon = eng::GameObject::Create("Icon", &row);
  icon.AddComponent<eng::ui::Image>();
  icon.AddComponent<eng::ui::Button>();
  // The template lies in the same row as its copies; being inactive, it is left out when the
  // active children are collected below.
  icon.SetActive(false);
  auto& more = page.AddComponent<QorMoreGames>();
  more.iconTemplate = &icon;
  more.scrollPanelParent = &row.transform();
  page.SetActive(true);
  Frames(1);
  // Three entries, one of them without a picture, give two icons.
  ASSERT_EQ(more.iconCount, 2);
  std::vector<eng::GameObject*> icons;
  for (const auto& child : row.children())
    if (child->activeSelf()) icons.push_back(child.get());
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0]->GetComponent<eng::ui::Image>()->sprite(), ads.moregamesAdData[0]->sprite);
  // The second icon shows the third entry, because the entry without a picture is skipped and the
  // order kept.
  EXPECT_EQ(icons[1]->GetComponent<eng::ui::Image>()->sprite(), ads.moregamesAdData[2]->sprite);
  // The click must open the id of the entry shown (snowsprint), not of the entry at the icon's own
  // position (unknown).
  icons[1]->GetComponent<eng::ui::Button>()->onClick.Invoke();
  EXPECT_EQ(Opened(),
            std::vector<std::string>{QorBridge::urlPlayStore + "com.podiumdash.snowsprint"});
}

}  // namespace
