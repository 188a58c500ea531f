// Share and subscription rewards: judged by the game time away, paid once into the
// publisher-services currency, with the flags stored before the coins.

#include <gtest/gtest.h>

#include "../ads/FakeAdNetwork.h"
#include "PublisherFixture.h"
#include "engine/time/Time.h"
#include "progress/GameData.h"

namespace {

// Plays through sharing and subscribing as a player would: start the action, leave the app, come
// back, then look at the coins and the toast. The share component remembers which reward is
// pending and judges it when focus returns, by the game time spent away. Flags and coins go
// through the in-memory preferences that the base fixture opens, and a fake overlay collects the
// toasts. AwayFor is the step that triggers the decision, so it must follow the share call.
class QorShareTest : public test::PublisherFixture {
 protected:
  QorShareTest() {
    overlay_ = &eng::GameObject::Create("Overlay").AddComponent<test::FakeOverlay>();
    share_ = &eng::GameObject::Create("Share").AddComponent<QorShare>();
  }
  int Currency() const { return GameData::GetCurrency(eCurrencyType::coins); }
  /// Leaves the app for `seconds` of game time and comes back.
  void AwayFor(double seconds) {
    // The focus change is queued, and the frames that follow deliver it while the clock moves on.
    engine_.QueueFocus(false);
    const double back = eng::Time::time() + seconds;
    while (eng::Time::time() < back) engine_.Frame(0.1f);
    engine_.QueueFocus(true);
    // One more frame delivers the return, so the reward has been decided when this function ends.
    Frames(1);
  }
  std::string LastToast() const { return overlay_->toasts.empty() ? "" : overlay_->toasts.back(); }

  test::FakeOverlay* overlay_ = nullptr;
  QorShare* share_ = nullptr;
};

TEST_F(QorShareTest, ShareGPaysOnceAfterAReturnAfter3Seconds) {
  while (eng::Time::time() < 10) engine_.Frame(0.25f);
  int paid = 0;
  share_->WhatsAppShare("G", [&paid] { ++paid; });
  // Four seconds away is over the three that a share needs, so the first try pays 25.
  AwayFor(4);
  EXPECT_EQ(Currency(), 25);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(eng::Prefs::GetString("IsWhatAppShareG"), "true");
  EXPECT_EQ(LastToast(), "Successfully Rewarded 25 Coins");
  const auto shares = platform_->CallsNamed("share");
  ASSERT_EQ(shares.size(), 1u);
  const std::string text = shares[0].args["text"];
  const std::string link = QorBridge::urlPlayStore + eng::Platform::PackageId();
  EXPECT_EQ(text.substr(text.size() - link.size()), link);
  // The first place where the link occurs is also the end of the text, so it occurs just once.
  EXPECT_EQ(text.find(link), text.size() - link.size());  // once, at the end
  EXPECT_EQ(shares[0].args["subject"], eng::Platform::ProductName());

  share_->WhatsAppShare("G", nullptr);
  // This toast comes at once, before the app is left; the share sheet still opens, which makes two
  // shares but no second payment.
  EXPECT_EQ(LastToast(), "Already Rewarded for sharing");
  AwayFor(5);
  EXPECT_EQ(Currency(), 25);
  EXPECT_EQ(platform_->CallsNamed("share").size(), 2u);
  // Empty means that no reward is pending, so a later return cannot pay.
  EXPECT_EQ(QorShare::freeCreditType, "");
}

TEST_F(QorShareTest, QuickSharesPayOnTheSecondTryAndNPays200) {
  QorShare::nativeOutTime = static_cast<float>(eng::Time::time());
  share_->WhatsAppShare("N", nullptr);
  AwayFor(1);
  EXPECT_EQ(LastToast(), "Must Share With Group, Try Again");
  EXPECT_EQ(Currency(), 0);
  // The second try is just as short as the first, yet it pays: a quick return is turned down once
  // only.
  share_->WhatsAppShare("N", nullptr);
  AwayFor(1);
  EXPECT_EQ(Currency(), 200);
  EXPECT_EQ(eng::Prefs::GetString("IsWhatAppShareN"), "true");
  share_->WhatsAppShare("X", nullptr);  // no such reward: shares, pays nothing
  AwayFor(5);
  EXPECT_EQ(Currency(), 200);
}

TEST_F(QorShareTest, SubscriptionPaysOnceWithTheFlagStoredBeforeTheCoins) {
  bool flagBeforeCoins = false;
  // The callback reads the flag at the moment it runs, so true means the flag was already set by
  // then.
  share_->OnYoutubeSubscribeBy(
      [&flagBeforeCoins] { flagBeforeCoins = QorShare::IsSubscribeChannel(); });
  EXPECT_EQ(platform_->CallsNamed("openURL").size(), 1u);
  AwayFor(1);
  EXPECT_EQ(LastToast(), "Must subscribe to channel, Try Again");
  EXPECT_EQ(Currency(), 0);
  // Cleared so that the comparison below sees only what the second try shows.
  overlay_->toasts.clear();
  // Passes on the callback stored by the first try, so the same lambda runs when the reward is
  // paid.
  share_->OnYoutubeSubscribeBy(QorShare::callBack);
  AwayFor(1);
  EXPECT_EQ(Currency(), 1000);
  EXPECT_TRUE(flagBeforeCoins);
  EXPECT_EQ(overlay_->toasts,
            std::vector<std::string>{"You just rewarded 1,000 coins for subscribing our channel"});
  // Rewarded already: another visit to the channel pays nothing, however long it lasts.
  share_->OnYoutubeSubscribeBy(nullptr);
  AwayFor(10);
  EXPECT_EQ(Currency(), 1000);
  EXPECT_EQ(LastToast(), "Already Rewarded for subscribing");
}

TEST_F(QorShareTest, FocusWithNothingPendingChangesNothing) {
  // Long enough to earn a share reward, so only the lack of a pending action keeps the coins at 0.
  AwayFor(5);
  EXPECT_EQ(Currency(), 0);
  EXPECT_TRUE(overlay_->toasts.empty());
  EXPECT_EQ(QorShare::freeCreditType, "");
}

}  // namespace
