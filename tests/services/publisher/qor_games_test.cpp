// The games list: the fetch against the local server, the store id lookup and the site table.

#include <gtest/gtest.h>

#include "PublisherFixture.h"

namespace {

// Fetches the games list from the local server and checks what is stored and what listeners hear.
// Adding the component is enough to start the fetch; the answer ends up in a static list and a
// message goes to the static notification, which the fixture records. The database address
// therefore has to be set before the component exists. Store id lookup and the site table are
// tested on hand-made data without a server.
class QorGamesTest : public test::PublisherFixture {
 protected:
  QorGamesTest() {
    QorGames::MoreGamesFetchNotifies.AddListener(
        [this](const std::string& msg) { heard_.push_back(msg); });
  }
  QorGames& AddGames() {
    QorSettings::dbLink = Base() + "db/";
    return eng::GameObject::Create("Games").AddComponent<QorGames>();
  }
  std::vector<std::string> heard_;
};

TEST_F(QorGamesTest, FetchKeepsTheWholeListInOrder) {
  AddGames();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(heard_, std::vector<std::string>{"Success"});
  ASSERT_TRUE(QorGames::gamesList.has_value());
  const auto& games = QorGames::gamesList->gamesdata;
  // A lower bound, so games can be added to the content without breaking this test.
  ASSERT_GE(games.size(), 8u);
  EXPECT_EQ(games[0].sno, 1);
  EXPECT_EQ(games[0].packageName, "com.podiumdash.skyhopper");
  EXPECT_EQ(QorGames::gamesList->GetAppStoreId("com.podiumdash.tinytrack"), "6447100002");
  EXPECT_EQ(server_->LastForm("/db/getmoregames.php"), "tablename=gamesdata");
}

TEST_F(QorGamesTest, FaultsLeaveNoListAndErrorsAreReported) {
  struct Case {
    publisher::Fault fault;
    const char* heard;  // nullptr: the error text; "": nothing
  } cases[] = {{publisher::Fault::ErrorStatus, nullptr},
               {publisher::Fault::Oversize, nullptr},
               {publisher::Fault::InvalidJson, ""},
               {publisher::Fault::NotFound, "Success"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    heard_.clear();
    // The list is static, so one left from an earlier round would hide a fetch that stored
    // nothing.
    QorGames::gamesList.reset();
    server_->SetFault(c.fault);
    auto& g = AddGames();
    ASSERT_TRUE(RunUntilIdle());
    if (c.heard == nullptr) {
      ASSERT_EQ(heard_.size(), 1u);
      // The exact error text is left open; it only has to differ from the success message.
      EXPECT_NE(heard_[0], "Success");
      EXPECT_FALSE(QorGames::gamesList.has_value());
    } else if (*c.heard == '\0') {
      // An answer that cannot be parsed is silent: no message and no list.
      EXPECT_TRUE(heard_.empty());
      EXPECT_FALSE(QorGames::gamesList.has_value());
    } else {
      EXPECT_EQ(heard_, std::vector<std::string>{"Success"});
      // Here the list exists but is empty, unlike the other faults, which leave no list at all.
      ASSERT_TRUE(QorGames::gamesList.has_value());
      EXPECT_TRUE(QorGames::gamesList->gamesdata.empty());  // the designer's empty list
    }
    eng::Destroy(&g.gameObject());
    Frames(1);
  }
}

TEST(QorGamesListTest, AppStoreIdOfTheFirstExactMatch) {
  QorGamesList list;
  // Two entries share com.a, so the lookup must return 11 and not 33.
  list.gamesdata = {{1, "com.a", "11"}, {2, "com.b", "22"}, {3, "com.a", "33"}};
  EXPECT_EQ(list.GetAppStoreId("com.a"), "11");
  EXPECT_EQ(list.GetAppStoreId("com.b"), "22");
  // The comparison is case sensitive, and a miss gives an empty string.
  EXPECT_EQ(list.GetAppStoreId("com.A"), "");
  EXPECT_EQ(list.GetAppStoreId("com.c"), "");
}

TEST(QorGamesSitesTest, EmptyAppStoreAccountKeepsTheDefault) {
  // There is no fixture here, so the test resets the static addresses itself, before and after.
  test::ResetPublisherState();
  eng::Engine engine;
  engine.RegisterScene("S", 0, [](eng::Scene&) {});
  engine.LoadSceneNow("S");
  // Read before the table is applied, since that step overwrites the static addresses.
  const std::string appStoreDefault = QorGames::urlAppStoreAccount;
  QorGames games;
  // The last field, the App Store account, is empty, which must not replace the address already
  // there.
  games.sitesBasicData.listOfSitesData = {
      {"podiumdash", "w", "privacy", "terms", "play account", ""}};
  games.InitializeBasicSitesData();
  EXPECT_EQ(QorGames::privacyPolicyUrl, "privacy");
  EXPECT_EQ(QorGames::termsOfUseUrl, "terms");
  EXPECT_EQ(QorGames::urlPlayStoreAccount, "play account");
  EXPECT_EQ(QorGames::urlAppStoreAccount, appStoreDefault);
  test::ResetPublisherState();
}

}  // namespace
