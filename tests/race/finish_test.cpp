// The finish in the race scene: every arrival goes to the podium of its arrival order; the user's
// runner completes the level arriving first or second and fails it arriving later; a computer
// runner at the end only stops; a user who won has the first two computer runners put on the
// podium a second later; every third completion earns a key; the facade's mini advert shows
// before the level-complete page.

#include "RaceSceneTest.h"
#include "engine/physics/Rigidbody.h"
#include "platform/headless/HeadlessPlatform.h"
#include "race/Level.h"
#include "race/RouteHandler.h"
#include "services/ads/AdManager.h"

namespace {

using BaseGame::GameManager;

using Finish = racetest::RaceSceneTest;

GameManager& Gm() { return *GameManager::Instance; }
race::Player& Ai(int i) { return *Gm().allPlayers[i + 1]; }
glm::vec3 Spot(int podium) {
  return GameManager::currentLevel->endPodiums[podium]->transform().GetChild(0).position();
}
bool OnSpot(race::Player& p, int podium) {
  return glm::distance(p.transform().position(), Spot(podium)) < 1e-4f;
}
// A flat course of three tiles; the speeds decide the arrival order.
std::string Course(float user, float ai0, float ai1) {
  return R"("aiCount": 2, "playerSpeed": )" + std::to_string(user) + R"(, "aiSpeeds": [)" +
         std::to_string(ai0) + ", " + std::to_string(ai1) +
         R"(], "route": [{"length": 6}, {"length": 6}, {"length": 6}])";
}

TEST_F(Finish, ArrivalOrderDecidesPodiumPoseStarsAndPage) {
  struct Case {
    float user, ai0, ai1;
    int arrival;
  };
  const Case cases[] = {{3.2f, 2.2f, 2.6f, 0}, {2.6f, 3.2f, 2.0f, 1}, {2.0f, 3.2f, 2.9f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("user arrives " + std::to_string(c.arrival + 1));
    racetest::LevelFolder folder(Course(c.user, c.ai0, c.ai1));
    GameManager::totalCompletes = 0;
    platform::HeadlessPlatform::Current()->ClearCalls();
    StartRace(3);
    if (c.arrival > 0) {
      // the first computer runner arrives before the user: it only stops
      ASSERT_TRUE(RunUntil([] { return Gm().rank == 1; }, 20));
      EXPECT_FALSE(Ai(0).playerActive);
      EXPECT_TRUE(Ai(0).GetAnimBool("win"));
      RunUntil([] { return false; }, 0.5f);
      EXPECT_TRUE(OnSpot(Ai(0), 0)) << "it stands on the first podium";
      EXPECT_TRUE(GameManager::gameActive) << "a computer runner's arrival ends nothing";
      EXPECT_TRUE(User().playerActive);
      EXPECT_EQ(GameManager::totalCompletes, 0);
      EXPECT_FALSE(Gm().lcEffect->activeSelf());
    }
    ASSERT_TRUE(RunUntil([] { return !User().playerActive; }, 20));
    EXPECT_EQ(Gm().rank, c.arrival + 1);
    EXPECT_EQ(User().rank, c.arrival) << "the user's place becomes its arrival order";
    EXPECT_TRUE(OnSpot(User(), c.arrival));
    EXPECT_EQ(User().GetAnimBool("win"), c.arrival < 2);
    EXPECT_EQ(User().GetAnimBool("lost"), c.arrival >= 2);
    EXPECT_EQ(BaseGame::UIHandlerBase::starsCollected, 3 - c.arrival);
    EXPECT_FALSE(GameManager::gameActive);
    EXPECT_TRUE(Gm().moveEnabled) << "the finish camera takes over";
    const auto vibrations = platform::HeadlessPlatform::Current()->CallsNamed("vibrate");
    if (c.arrival < 2) {
      EXPECT_EQ(GameManager::totalCompletes, 1);
      EXPECT_NEAR(SecondsUntil([] { return PageOpen(2); }, 5), 4.3f, 0.05f);
      EXPECT_FALSE(PageOpen(1) || PageOpen(3));
      EXPECT_TRUE(vibrations.empty());
    } else {
      EXPECT_EQ(GameManager::totalCompletes, 0);
      // the fail page opens 3 s later, without the try-again page or its countdown
      EXPECT_NEAR(SecondsUntil([] { return PageOpen(1); }, 4), 3.0f, 0.05f);
      EXPECT_FALSE(PageOpen(2) || PageOpen(3));
      ASSERT_EQ(vibrations.size(), 1u);
      EXPECT_EQ(vibrations[0].args["ms"], 200);
    }
  }
}

TEST_F(Finish, AWinnerHasTheFirstTwoComputerRunnersPutOnTheirPlacesPodiumsASecondLater) {
  racetest::LevelFolder folder(Course(3.2f, 2.2f, 2.6f));
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return !User().playerActive; }, 20));
  ASSERT_EQ(User().rank, 0);
  // their race places as last computed while the race ran: the faster one is second
  EXPECT_EQ(Ai(0).rank, 2);
  EXPECT_EQ(Ai(1).rank, 1);
  RunUntil([] { return false; }, 0.9f);
  EXPECT_TRUE(Ai(0).playerActive) << "still running before the second has passed";
  RunUntil([] { return false; }, 0.2f);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(Ai(i).playerActive);
    EXPECT_TRUE(Ai(i)._rBody->isKinematic());
    EXPECT_TRUE(OnSpot(Ai(i), Ai(i).rank));
    EXPECT_TRUE(Ai(i).GetAnimBool("lost"));
    EXPECT_FALSE(Ai(i).GetAnimBool("idle"));
  }
}

// Three computer runners, the last fielded the fastest of them: the podiums show the race's
// places whoever holds them, and the one in fourth place leaves the course.
TEST_F(Finish, AWinnersPodiumShowsTheRacePlacesWithThreeComputerRunners) {
  racetest::LevelFolder folder(
      R"("aiCount": 3, "playerSpeed": 4, "aiSpeeds": [1.6, 2.0, 2.6],
         "route": [{"length": 6}, {"length": 6}, {"length": 6}])");
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return !User().playerActive; }, 20));
  ASSERT_EQ(User().rank, 0);
  RunUntil([] { return false; }, 1.2f);
  EXPECT_TRUE(OnSpot(User(), 0));
  EXPECT_TRUE(OnSpot(Ai(2), 1)) << "the fastest computer runner is second";
  EXPECT_TRUE(OnSpot(Ai(1), 2)) << "the next is third";
  EXPECT_EQ(Ai(2).rank, 1);
  EXPECT_EQ(Ai(1).rank, 2);
  EXPECT_FALSE(Ai(0).gameObject().activeSelf()) << "fourth place has no podium";
}

TEST_F(Finish, EveryThirdCompletionEarnsAKeyButNeverAFourth) {
  struct Case {
    int heldBefore, heldAfter;
  };
  for (const Case c : {Case{0, 1}, Case{3, 3}}) {
    SCOPED_TRACE(c.heldBefore);
    eng::Prefs::SetInt(GameEnums::keysCollected, c.heldBefore);
    GameManager::totalCompletes = 2;
    StartRace(3);
    ASSERT_TRUE(RunUntil([] { return GameManager::gameActive; }, 6));
    eng::Input::QueueKey(eng::Key::F, true);
    Frame();
    eng::Input::QueueKey(eng::Key::F, false);
    EXPECT_EQ(GameManager::totalCompletes, 0) << "the third completion resets the counter";
    EXPECT_EQ(eng::Prefs::GetInt(GameEnums::keysCollected, -1), c.heldAfter);
    auto& ui = *BaseGame::UIHandlerBase::Instance;
    ASSERT_GE(ui.keys.size(), 3u);
    const int slot = c.heldAfter - 1;
    // the key flies to its slot; the page waits 3 s for it, then 4 s and 0.3 s
    if (c.heldBefore == 0) {
      EXPECT_FALSE(ui.keys[slot]->activeSelf());
      EXPECT_NEAR(SecondsUntil([&] { return ui.keys[slot]->activeSelf(); }, 4), 3.5f, 0.05f);
      EXPECT_NEAR(SecondsUntil([] { return PageOpen(2); }, 5), 7.3f - 3.5f, 0.05f);
    } else {
      EXPECT_NEAR(SecondsUntil([] { return PageOpen(2); }, 8), 7.3f, 0.05f);
      EXPECT_TRUE(ui.keys[slot]->activeSelf());
    }
    EXPECT_EQ(ui.chestBtn->activeSelf(), c.heldAfter > 2);
  }
}

TEST_F(Finish, TheLevelCompletePageFollowsTheFacadesMiniAdvert) {
  StartRace(3);
  auto& facade = eng::GameObject::Create("AdManager");
  auto& ads = facade.AddComponent<AdManager>();
  ads.Miniad = &eng::GameObject::Create("Miniad", &facade);
  ads.Miniad->SetActive(false);
  ASSERT_TRUE(GameManager::callMiniAd) << "the facade connects itself to the race";
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive; }, 6));
  eng::Input::QueueKey(eng::Key::F, true);
  Frame();
  eng::Input::QueueKey(eng::Key::F, false);
  EXPECT_NEAR(SecondsUntil([&] { return ads.Miniad->activeSelf(); }, 5), 4.0f, 0.05f);
  EXPECT_FALSE(PageOpen(2));
  EXPECT_NEAR(SecondsUntil([] { return PageOpen(2); }, 1), 0.3f, 0.05f);
  eng::Destroy(&facade);
  Frame();
  EXPECT_FALSE(GameManager::callMiniAd) << "a removed facade is not called";
  AdManager::_instance.Reset();
}

}  // namespace
