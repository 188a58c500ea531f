// Notifications scheduled at every launch (channel made once), the aspect rules, and the menu
// advert image and promo tiles.

#include <gtest/gtest.h>

#include <ctime>

#include "PublisherFixture.h"
#include "engine/ui/Button.h"
#include "services/publisher/DontDestroyOnLoad.h"
#include "services/publisher/ImageLoader.h"
#include "services/publisher/NotificationManager.h"
#include "services/publisher/PromoApp.h"
#include "services/publisher/QorResAdjustor.h"

namespace {

using StartUpServicesTest = test::PublisherFixture;

// Adds the component to an active object, so it runs with its default fields and an empty list.
// Tests that need a name or entries have to build it switched off instead.
NotificationManager& Launch() {
  auto& n = eng::GameObject::Create("Notifications").AddComponent<NotificationManager>();
  return n;
}

TEST_F(StartUpServicesTest, EveryLaunchSchedulesTheSameIdsFromNowOnOneChannel) {
  for (int launch = 0; launch < 2; ++launch) {
    eng::GameObject& obj = eng::GameObject::Create("Notifications");
    // Off until the name and the entries are set, because switching it on is what schedules them.
    obj.SetActive(false);
    auto& n = obj.AddComponent<NotificationManager>();
    n._gameName = "Podium Dash";
    n._notifications = {{"Come back", 24}, {"Race again", 72}};
    // Taken just before the object is switched on, as the fire times count from that moment; the
    // tolerance of 2 s covers the clock moving on in between.
    const std::int64_t now = std::time(nullptr);
    obj.SetActive(true);
    const auto scheduled = eng::Platform::Get().ScheduledNotifications();
    // Still two after the second launch: scheduling the same ids again replaces the earlier
    // entries instead of adding to them.
    ASSERT_EQ(scheduled.size(), 2u);
    for (const auto& s : scheduled) {
      EXPECT_EQ(s.channel, "channel_id");
      EXPECT_EQ(s.title, "Podium Dash");
      // Id 1 belongs to the first entry, so it is due after 24 * 3600 = 86400 s and the other
      // after 259200 s.
      const std::int64_t hours = s.id == 1 ? 24 : 72;
      EXPECT_NEAR(static_cast<double>(s.fireTime - now), hours * 3600.0, 2.0) << s.id;
    }
    eng::Destroy(&obj);
    Frames(1);
  }
  // Counted over both launches, so the second one found the channel and left it alone.
  EXPECT_EQ(platform_->CallsNamed("registerChannel").size(), 1u);
  EXPECT_TRUE(platform_->CallsNamed("deleteChannel").empty());
  const auto channels = eng::Platform::Get().NotificationChannels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].name, "Default Channel");
  EXPECT_EQ(channels[0].description, "Generic notifications");
  EXPECT_EQ(channels[0].importance, 4);
}

TEST_F(StartUpServicesTest, EmptyListRegistersTheChannelAndSchedulesNothing) {
  Launch();
  // The channel does not depend on the list; it is registered even when there is nothing to
  // schedule.
  EXPECT_EQ(platform_->CallsNamed("registerChannel").size(), 1u);
  EXPECT_TRUE(eng::Platform::Get().ScheduledNotifications().empty());
}

TEST_F(StartUpServicesTest, AspectRulesApplyInOrderInclusiveBoundsLastWins) {
  eng::Platform::SetScreenSize(1000, 2000);  // aspect 0.5
  eng::GameObject& target = eng::GameObject::Create("Target");
  eng::GameObject& untouched = eng::GameObject::Create("Untouched");
  // A position away from the origin, so that any unwanted move would show.
  untouched.transform().SetLocalPosition({7, 7, 7});
  eng::GameObject& obj = eng::GameObject::Create("Adjustor");
  obj.SetActive(false);
  auto& adj = obj.AddComponent<QorResAdjustor>();
  // Aspect 0.5 is the upper bound of the first rule and the lower bound of the second, and both
  // include it. They run in list order, so the target ends at 2. The third rule starts at 0.6 and
  // does not apply.
  adj.listOfAspectData = {{{0.4f, 0.5f}, &target, {1, 0, 0}},
                          {{0.5f, 0.6f}, &target, {2, 0, 0}},
                          {{0.6f, 0.9f}, &untouched, {3, 0, 0}}};
  obj.SetActive(true);
  Frames(1);
  EXPECT_EQ(target.transform().localPosition(), eng::Vec3(2, 0, 0));
  EXPECT_EQ(untouched.transform().localPosition(), eng::Vec3(7, 7, 7));
  eng::Platform::SetScreenSize(1080, 1920);
}

TEST_F(StartUpServicesTest, ImageLoaderCloseButtonDownloadAndClose) {
  eng::GameObject& menuImg = eng::GameObject::Create("MenuImg");
  auto& loader = eng::GameObject::Create("Loader").AddComponent<ImageLoader>();
  loader.menuImg = &menuImg;
  Frames(1);
  // No close picture: one warning and the message to the host.
  ASSERT_EQ(platform_->CallsNamed("hostMessage").size(), 1u);
  EXPECT_EQ(platform_->CallsNamed("hostMessage")[0].args["text"],
            "Check: Close Button In ImageLoader.");
  const eng::ui::GuiRect r = loader.CloseButtonRect(1080);
  // On the right, x is the screen width less 90: 1080 - 90 = 990. The button is 72 wide, so it
  // ends 18 before the edge.
  EXPECT_EQ(r.x, 990);
  EXPECT_EQ(r.y, 10);
  EXPECT_EQ(r.width, 72);
  EXPECT_EQ(r.height, 72);
  loader.closeButtonIsLeftSide = true;
  // On the left the same 90 is used as x itself, whatever the width.
  EXPECT_EQ(loader.CloseButtonRect(1080).x, 90);

  // Switched on but with a text too short to be an address, and then a good address but switched
  // off: neither may start the advert.
  loader.loadImageForMenuAd("1", "ab");
  EXPECT_FALSE(loader.isShowingMenuAd);
  loader.loadImageForMenuAd("0", ImageBase() + "moregames/com.podiumdash.lavaleap.jpg");
  EXPECT_FALSE(loader.isShowingMenuAd);
  loader.loadImageForMenuAd("1", ImageBase() + "bigadportrait/com.podiumdash.lavaleap.jpg");
  // Set as soon as the load is accepted, before the picture has arrived.
  EXPECT_TRUE(loader.isShowingMenuAd);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_FLOAT_EQ(loader.progressScaleValue, 1.0f);
  EXPECT_FLOAT_EQ(loader.progressBarLocalScale.x, 1.0f);

  // A click on the advert also closes it: the image object is gone after the next frame and the
  // loader switches itself off.
  loader.menuClickFun();
  Frames(1);
  EXPECT_FALSE(loader.menuImg);
  EXPECT_FALSE(loader.enabled());
}

TEST_F(StartUpServicesTest, ImageLoaderDownloadIsBoundedAndAFailureKeepsTheProgress) {
  auto& loader = eng::GameObject::Create("Loader").AddComponent<ImageLoader>();
  server_->SetFault(publisher::Fault::Oversize);
  // A starting value between 0 and 1 makes it visible if a failed download were to jump to full
  // progress.
  loader.progressScaleValue = 0.25f;
  loader.loadImageForMenuAd("1", ImageBase() + "bigadportrait/com.podiumdash.lavaleap.jpg");
  ASSERT_TRUE(RunUntilIdle());
  // The request object is kept after a failure, so its result and byte count can still be read.
  ASSERT_TRUE(loader.www2);
  EXPECT_FALSE(loader.www2->succeeded());
  // The download stops at the picture cap, however much the server sends.
  EXPECT_LE(loader.www2->downloadedBytes(), eng::BodyCap::kPicture);
  EXPECT_LT(loader.progressScaleValue, 1.0f);
}

TEST_F(StartUpServicesTest, PromoAppSetupTwiceOpensTwice) {
  eng::GameObject& tile = eng::GameObject::Create("Tile");
  auto& button = tile.AddComponent<eng::ui::Button>();
  auto& promo = tile.AddComponent<PromoApp>();
  promo.Setup(nullptr, "https://play.google.com/store/apps/details?id=com.podiumdash.lavaleap");
  // Setup adds a click listener without removing the earlier one, so a single click opens the page
  // twice.
  promo.Setup(nullptr, "https://play.google.com/store/apps/details?id=com.podiumdash.lavaleap");
  button.onClick.Invoke();
  EXPECT_EQ(platform_->CallsNamed("openURL").size(), 2u);
}

TEST_F(StartUpServicesTest, DontDestroyOnLoadKeepsItsObject) {
  // A second scene is needed because loading it is what clears away the objects of the first.
  engine_.RegisterScene("T", 1, [](eng::Scene&) {});
  eng::GameObject& kept = eng::GameObject::Create("Kept");
  kept.AddComponent<DontDestroyOnLoad>();
  eng::Ref<eng::GameObject> ref = &kept;
  // The two objects differ only in the component. A reference turns false once its object is
  // destroyed, so both can be tested after the change of scene.
  eng::Ref<eng::GameObject> gone = &eng::GameObject::Create("Gone");
  engine_.LoadSceneNow("T");
  EXPECT_TRUE(ref);
  EXPECT_FALSE(gone);
}

}  // namespace
