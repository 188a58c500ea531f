// Remote game settings: the wire format against the local publisher server, the jsonPrefix
// wrapping and bracket removal, "Not Found", error answers, subscribers in order, the site table.

#include <gtest/gtest.h>

#include "PublisherFixture.h"
#include "services/publisher/QorSitesDataScriptable.h"

namespace {

using publisher::Fault;

// Registers three named listeners, so one fetch should leave three entries whose prefixes show the
// calling order. The local defaults differ from the server's record, which lets a test see which
// of the two is in force.
class QorSettingsTest : public test::PublisherFixture {
 protected:
  QorSettingsTest() {
    defaults_.adsVisibility = 1;
    // The server sends 30, so a 12 read later means that the defaults are still in use.
    defaults_.delayInAds = 12;
    defaults_.bigAd = "com.podiumdash.default";
    // The lambda copies the pointer to the name; string literals live for the whole program, so it
    // stays valid.
    for (const char* who : {"first", "second", "third"})
      QorSettings::GameSettingsFetchNotifies.AddListener(
          [this, who](const std::string& msg) { heard_.push_back(std::string(who) + ":" + msg); });
  }

  // The address, defaults and limits are filled in while the object is still off, so the component
  // first runs with them. A test can pass tighter limits to make a slow answer fail sooner.
  QorSettings& AddSettings(eng::RequestLimits limits = {eng::BodyCap::kSettings, 2000, 3000, 3}) {
    return Add<QorSettings>("Settings", [&](QorSettings& s) {
      s.gameSettingsLink = Base();
      s.basicGameSettings.basicSettings = defaults_;
      s.limits = limits;
    });
  }

  QorBasicGameSettingsData defaults_;
  std::vector<std::string> heard_;
};

TEST_F(QorSettingsTest, FetchReplacesTheRecordAndTellsSubscribersInOrder) {
  AddSettings();
  // The database address is already derived when the object is switched on, before any frame has
  // run.
  EXPECT_EQ(QorSettings::dbLink, Base() + "db/");
  Frames(1);
  EXPECT_EQ(QorSettings::basicSettings.delayInAds, 12);  // defaults until the answer
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(heard_, (std::vector<std::string>{"first:Success", "second:Success", "third:Success"}));
  const QorBasicGameSettingsData& s = QorSettings::basicSettings;
  EXPECT_EQ(s.adsVisibility, 1);
  EXPECT_EQ(s.delayInAds, 30);
  EXPECT_EQ(s.bigAd, "com.podiumdash.skyhopper");
  // The first 25 characters are the 24 of the id and the bar after it, so this checks the first
  // entry without fixing the rest of the list.
  EXPECT_EQ(s.moregamesAd.substr(0, 25), "com.podiumdash.skyhopper|");
  // The whole form body is compared, so the order of its fields matters as well.
  EXPECT_EQ(server_->LastForm("/db/getgamesettings.php"),
            "tablename=basicsettings&packageName=" + eng::Platform::PackageId());
}

TEST_F(QorSettingsTest, FaultyAnswersKeepTheDefaults) {
  struct Case {
    Fault fault;
    bool notified;
    bool success;
  } cases[] = {
      {Fault::NotFound, true, true},       // "Not Found" is not parsed, yet reported as Success
      {Fault::ErrorStatus, true, false},   // the error text
      {Fault::Oversize, true, false},      // over the 64 KiB cap
      {Fault::Slow, true, false},          // time-out
      {Fault::InvalidJson, false, false},  // the fetch just ends
  };
  // Longer than both the 1000 and the 400 in the limits passed below, so the slow answer runs into
  // the time-out.
  server_->SetSlowMs(1500);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    heard_.clear();
    server_->SetFault(c.fault);
    auto& s = AddSettings({eng::BodyCap::kSettings, 1000, 400, 3});
    ASSERT_TRUE(RunUntilIdle());
    // One message for each of the three listeners, or none when the fetch ends silently.
    EXPECT_EQ(heard_.size(), c.notified ? 3u : 0u);
    if (c.notified) {
      // Compares two truth values, so an error text must differ from Success; the text itself is
      // printed if the check fails.
      EXPECT_EQ(heard_[0] == "first:Success", c.success) << heard_[0];
    }
    // Checked for every fault, including the one reported as Success, because that answer carries
    // no record.
    EXPECT_EQ(QorSettings::basicSettings.delayInAds, 12);
    EXPECT_EQ(QorSettings::basicSettings.bigAd, "com.podiumdash.default");
    eng::Destroy(&s.gameObject());
    Frames(1);
  }
}

TEST_F(QorSettingsTest, NoServiceAddressReportsAndKeepsTheDefaults) {
  // The link is left unset; everything else is as in a normal start.
  Add<QorSettings>("Settings",
                   [&](QorSettings& s) { s.basicGameSettings.basicSettings = defaults_; });
  // No transfer is expected, so two frames are enough for the report.
  Frames(2);
  EXPECT_EQ(heard_.size(), 3u);
  EXPECT_NE(heard_[0], "first:Success");
  EXPECT_EQ(QorSettings::basicSettings.delayInAds, 12);
  EXPECT_EQ(server_->Hits("/db/getgamesettings.php"), 0);
}

TEST(QorSettingsParseTest, WrappingFlattensTheArrayAndDropsBrackets) {
  test::ResetPublisherState();
  QorSettings s;
  // The answer below has no bigAd, so this text must be gone afterwards: a parsed answer replaces
  // the record instead of merging into it.
  s.basicGameSettings.basicSettings.bigAd = "kept only without an answer";
  ASSERT_TRUE(s.ParseResponse(
      R"([{"adsVisibility":1,"delayInAds":30,"disableAdsVersions":"1.2","unknown":"x"}])"));
  const QorBasicGameSettingsData& r = s.basicGameSettings.basicSettings;
  EXPECT_EQ(r.adsVisibility, 1);
  EXPECT_EQ(r.delayInAds, 30);
  EXPECT_EQ(r.disableAdsVersions, "1.2");
  // Numbers missing from the answer become 0 and texts become empty; the unknown key is ignored.
  EXPECT_EQ(r.sno, 0);
  EXPECT_EQ(r.adsNetworkPriority, 0);
  EXPECT_EQ(r.bigAd, "");
  EXPECT_EQ(r.moregamesAd, "");

  // An object without the outer array is accepted too. Brackets are dropped even inside values, so
  // [com.a]|com.b] becomes com.a|com.b, and a number sent as text is read as 45.
  ASSERT_TRUE(s.ParseResponse(R"({"moregamesAd":"[com.a]|com.b]","delayInAds":"45"})"));
  EXPECT_EQ(s.basicGameSettings.basicSettings.moregamesAd, "com.a|com.b");
  EXPECT_EQ(s.basicGameSettings.basicSettings.delayInAds, 45);

  // Text that is not JSON is refused.
  EXPECT_FALSE(s.ParseResponse("<html>busy"));
  EXPECT_EQ(s.basicGameSettings.basicSettings.delayInAds, 45);  // untouched
}

TEST(QorSitesDataTest, FirstListedSiteOccurringInThePackageWinsIgnoringCase) {
  QorSitesDataScriptable table;
  // The order of the table matters: a short name placed early wins over a longer, closer match
  // further down.
  table.listOfSitesData = {{.siteName = "Dash", .website = "dash"},
                           {.siteName = "podiumdash", .website = "podium"},
                           {.siteName = "other", .website = "other"}};
  struct Case {
    const char* package;
    const char* website;  // nullptr: none
  } cases[] = {
      {"com.PodiumDash.game", "dash"},  // both match; the earlier entry wins
      {"com.other.game", "other"},
      {"com.nothing.game", nullptr},
  };
  for (const Case& c : cases) {
    auto site = table.GetSiteData(c.package);
    // Whether a site was found is checked first; the website is compared only when there is one.
    ASSERT_EQ(site.has_value(), c.website != nullptr) << c.package;
    if (site) {
      EXPECT_EQ(site->website, c.website) << c.package;
    }
  }
}

}  // namespace
