// The race's touches in the race scene: a knock-out jolts the camera and bursts stars, and the
// jolt dies down; the pause holds every effect and a knock-out behind the pause page shows
// nothing; a landing squashes the runner's model back to exactly its shape, small drops do
// nothing; a spring's throw leaves a trail until the runner comes down; coins pop bigger in a row;
// one celebration per finish; and none of it changes the race.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RaceSceneTest.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "race/CameraRig.h"
#include "race/RaceDebugState.h"
#include "race/RaceFeel.h"
#include "ui/UiHandler.h"

namespace {

using BaseGame::GameManager;
using race::RaceFeel;
using Feel = racetest::RaceSceneTest;

// Runs short levels in the race scene and reads the effects back through RaceFeel's State(), the
// particle pools, the camera rig's offset and the scale of the runner's model. A LevelFolder has
// to be in place before StartRace, and tests that act on a running race first wait for gameActive.
// A RunUntil whose condition is constantly false is simply a wait of that many seconds. Looking at
// a State() counter again after such a wait shows whether an effect fired twice.
RaceFeel& Fx() { return *RaceFeel::Instance; }
// Gives 0 both for an empty pool and for a name that finds no object or no particle system, so a
// check for 0 means something only beside one that has found particles under the same name.
std::size_t Particles(const char* pool) {
  eng::GameObject* obj = eng::GameObject::Find(pool);
  auto* ps = obj ? obj->GetComponent<eng::ParticleSystem>() : nullptr;
  return ps ? ps->particleCount() : 0;
}
// Like its neighbours, it looks the object up at each call, so nothing is kept from an earlier
// race when a test starts several. It dereferences without a check, so the race must have been
// started.
race::CameraRig& Rig() { return *GameManager::Instance->_cam->GetComponent<race::CameraRig>(); }
race::Player& Runner() { return *GameManager::Instance->_player; }
// The squash shows on the animator's transform, not on the runner's root. Tests compare this with
// a scale read earlier rather than with 1.
glm::vec3 ModelScale() { return Runner()._animator->transform().localScale(); }

constexpr const char* kSpikes =
    R"("aiCount": 0, "route": [{"length": 6}, {"length": 8}, {"length": 6}],
       "props": [{"type": "spikes", "at": 1, "z": 2}])";

TEST_F(Feel, AKnockOutJoltsTheCameraAndBurstsStarsAndTheJoltDiesDown) {
  racetest::LevelFolder folder(kSpikes);
  StartRace(3);
  // No tap is given here, so the runner goes straight into the spikes.
  ASSERT_TRUE(RunUntil([] { return Fx().State()["knockOuts"] == 1; }, 12)) << "never hit";
  EXPECT_GT(Fx().shake(), 0.1f);
  EXPECT_GT(Particles("KnockOutStars"), 5u);
  const float seconds = SecondsUntil([] { return Fx().shake() == 0; }, 1);
  EXPECT_GT(seconds, 0.2f);
  // The end of the shake is noticed only once a frame has run, and the extra 0.02 s covers a frame
  // of 1/60 s (0.0167).
  EXPECT_LE(seconds, race::CameraShake::kDuration + 0.02f);
  // The rig holds an offset of its own, so it gets one more frame to take over the shake's zero.
  Frame();
  EXPECT_EQ(Rig().shake, glm::vec3(0.0f)) << "the camera is back on its glide";
  EXPECT_EQ(Fx().State()["shake"], 0.0);
  RunUntil([] { return false; }, 1.5f);
  EXPECT_EQ(Fx().State()["knockOuts"], 1) << "one knock-out, one jolt";
}

TEST_F(Feel, ThePauseHoldsEveryEffectAndAKnockOutBehindItShowsNothing) {
  racetest::LevelFolder folder(R"("aiCount": 0, "route": [{"length": 10}, {"length": 10}])");
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive; }, 6));
  const glm::vec3 at = Runner().transform().position();
  // Calling the effect directly instead of running into a hazard lets the pause fall at a known
  // moment, 0.1 s in, with the shake and the stars both still alive.
  Fx().KnockedOut(Runner(), at);
  RunUntil([] { return false; }, 0.1f);
  BaseGame::UiHandler::Instance->PauseGame();
  // The values to hold are read after a frame has run with the pause on, so anything that frame
  // still moves is not counted as a failure.
  Frame();
  ASSERT_TRUE(RaceFeel::Frozen());
  const float shake = Fx().shake();
  const glm::vec3 camera = Rig().shake;
  const std::size_t stars = Particles("KnockOutStars");
  ASSERT_GT(shake, 0.0f);
  ASSERT_GT(stars, 0u);
  // The count alone would not notice stars drifting during the pause, so one star's position is
  // kept as well. Index 0 exists because the count was just asserted to be above 0.
  const glm::vec3 star = eng::GameObject::Find("KnockOutStars")
                             ->GetComponent<eng::ParticleSystem>()
                             ->particles()[0]
                             .position;
  // Two seconds is longer than the whole shake lasts, so an effect that ignored the pause would be
  // over by now.
  RunUntil([] { return false; }, 2);
  EXPECT_EQ(Fx().shake(), shake) << "the jolt waits behind the pause page";
  EXPECT_EQ(Rig().shake, camera) << "the camera holds its jolt";
  EXPECT_EQ(Particles("KnockOutStars"), stars);
  EXPECT_EQ(eng::GameObject::Find("KnockOutStars")
                ->GetComponent<eng::ParticleSystem>()
                ->particles()[0]
                .position,
            star);
  // These calls must be dropped, not saved up for the resume: the count stays at the 1 from before
  // the pause, and the shake does not start afresh.
  Fx().KnockedOut(Runner(), at);
  Fx().CoinCollected(at);
  EXPECT_EQ(Fx().State()["knockOuts"], 1) << "a knock-out behind the pause page shows nothing";
  EXPECT_EQ(Fx().State()["coinPops"], 0);
  EXPECT_EQ(Fx().shake(), shake);

  BaseGame::UiHandler::Instance->ResumeGame();
  // A time above 0 shows the shake was still alive at the resume and had not been cut off by it.
  EXPECT_GT(SecondsUntil([] { return Fx().shake() == 0; }, 1), 0.0f) << "goes on after resume";
  RunUntil([] { return Particles("KnockOutStars") == 0; }, 1);
  EXPECT_EQ(Particles("KnockOutStars"), 0u);
}

TEST_F(Feel, ALandingSquashesTheModelBackToExactlyItsShapeAndRunningFlatDoesNothing) {
  racetest::LevelFolder folder(
      R"("aiCount": 0, "route": [{"length": 10}, {"length": 10}, {"length": 10}])");
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive && Runner().isGrounded; }, 6));
  // Every later scale is measured against this one. That no landing has been counted by the check
  // below confirms that no squash was under way when it was read.
  const glm::vec3 rest = ModelScale();
  RunUntil([] { return false; }, 1.5f);
  EXPECT_EQ(Fx().State()["landings"], 0) << "running on flat ground lands nowhere";
  EXPECT_EQ(Particles("LandingDust"), 0u);

  Tap();
  ASSERT_TRUE(RunUntil([] { return Fx().State()["landings"] == 1; }, 3)) << "the jump never landed";
  EXPECT_LT(ModelScale().y, rest.y) << "pressed flat";
  EXPECT_GT(ModelScale().x, rest.x);
  EXPECT_GT(Particles("LandingDust"), 3u);
  float tallest = 0;
  // The condition also records the tallest scale each time it is asked, which is how the stretch
  // is caught on the way. Only exact equality on all three axes ends the wait.
  const float settled = SecondsUntil(
      [&] {
        tallest = std::max(tallest, ModelScale().y);
        return ModelScale() == rest;
      },
      2);
  EXPECT_GT(settled, 0.0f);
  EXPECT_LT(settled, 1.0f);
  EXPECT_GT(tallest, rest.y) << "it stretches on the rebound";
  EXPECT_EQ(Fx().State()["squash"], nlohmann::json({1.0, 1.0, 1.0}));
}

TEST_F(Feel, ASpringThrowLeavesATrailUntilTheRunnerComesDown) {
  racetest::LevelFolder folder(
      R"("aiCount": 0, "route": [{"length": 6}, {"length": 6}, {"length": 8}, {"length": 6}],
         "props": [{"type": "spring", "at": 1, "z": 2}])");
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive; }, 6));
  // Without this, a trail already on at the start would satisfy the wait below before the spring
  // was reached.
  EXPECT_FALSE(Fx().userTrail());
  ASSERT_TRUE(RunUntil([] { return Fx().userTrail(); }, 10)) << "no trail behind the throw";
  EXPECT_GT(Runner()._rBody->velocity().y, 0.0f);
  RunUntil([] { return false; }, 0.3f);
  EXPECT_GT(Particles("SpringTrail"), 5u) << "sparks left behind on the way up";
  ASSERT_TRUE(RunUntil([] { return !Fx().userTrail(); }, 3));
  // The limit is 0.5 and not 0, which lets the trail end slightly before the top of the flight.
  EXPECT_LT(Runner()._rBody->velocity().y, 0.5f) << "ends as the runner comes down";
  EXPECT_EQ(Fx().State()["throws"], 1);
  RunUntil([] { return false; }, 1);
  EXPECT_EQ(Fx().State()["throws"], 1) << "one throw, one trail";
}

TEST_F(Feel, CoinsPopWhereTheyWereAndPopBiggerInARow) {
  // Three coins close together, then one far on; the runner runs 2.4 units a second.
  racetest::LevelFolder folder(
      R"("aiCount": 0, "route": [{"length": 6}, {"length": 6}, {"length": 10}, {"length": 6}],
         "props": [{"type": "coin", "at": 1, "z": 1}, {"type": "coin", "at": 1, "z": 2},
                   {"type": "coin", "at": 1, "z": 3}, {"type": "coin", "at": 2, "z": 8}])");
  StartRace(3);
  auto& pop = *eng::GameObject::Find("CoinPop")->GetComponent<eng::ParticleSystem>();
  std::vector<float> sizes;
  // A coin adds 20, so the steps 20, 40, 60 and 80 stand for the four coins. Missing one leaves
  // the total short of 80, and the last wait fails.
  for (int coins = 20; coins <= 80; coins += 20) {
    ASSERT_TRUE(RunUntil([&] { return GameManager::coinsCollected == coins; }, 20))
        << "coin " << coins / 20 << " missed";
    ASSERT_GT(pop.particleCount(), 0u);
    // The newest pop is at the back of the list. It is measured from the body in the frame the
    // total changes, before the runner has moved far from the coin.
    EXPECT_LT(
        glm::distance(pop.particles().back().position, Runner()._rBody->transform().position()),
        1.5f)
        << "where the coin was";
    sizes.push_back(pop.particles().back().startSize);
  }
  // Entries 0 to 2 are the three coins close together and entry 3 is the far one, by which time
  // the row has lapsed.
  EXPECT_LT(sizes[0], sizes[1]);
  EXPECT_LT(sizes[1], sizes[2]) << "coins in a row pop bigger each";
  EXPECT_EQ(sizes[3], sizes[0]) << "a coin on its own pops small again";
  EXPECT_EQ(Fx().State()["coinPops"], 4);
}

TEST_F(Feel, OneCelebrationPerFinishByThePlaceTheUserArrivesAt) {
  struct Case {
    std::string course;
    const char* confetti;
    const char* shown;
  };
  const std::string three = R"("route": [{"length": 6}, {"length": 6}, {"length": 6}])";
  // The speeds decide the place: 3.2 against 2.0 comes first, 2.0 against 3.2 and 2.9 comes third,
  // and 1.6 against three faster runners comes fourth.
  const Case cases[] = {
      {R"("aiCount": 1, "playerSpeed": 3.2, "aiSpeeds": [2.0], )" + three, "win",
       "LevelCompleteEffect"},
      {R"("aiCount": 2, "playerSpeed": 2.0, "aiSpeeds": [3.2, 2.9], )" + three, "podium",
       "PodiumConfetti"},
      {R"("aiCount": 3, "playerSpeed": 1.6, "aiSpeeds": [3.2, 2.9, 2.6], )" + three, "gentle",
       "GentleConfetti"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.confetti);
    // Made anew in each pass and before StartRace, so each race loads its own course.
    racetest::LevelFolder folder(c.course);
    StartRace(3);
    ASSERT_TRUE(RunUntil([] { return !Runner().playerActive; }, 30));
    EXPECT_EQ(Fx().State()["confetti"], c.confetti);
    EXPECT_TRUE(eng::GameObject::Find(c.shown)) << "switched on";
    RunUntil([] { return false; }, 3);
    EXPECT_EQ(Fx().State()["confettiPlays"], 1);
  }
}

TEST_F(Feel, TheTestKeyAndALaterArrivalCelebrateOnce) {
  racetest::LevelFolder folder(
      R"("aiCount": 2, "playerSpeed": 2.0, "aiSpeeds": [3.2, 2.9], "route": [{"length": 6}, {"length": 6}])");
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive; }, 6));
  GameManager::Instance->LevelComplete();
  Frame();
  EXPECT_EQ(Fx().State()["confetti"], "win");
  // The user is still running when LevelComplete is called. 12 units at 2.0 a second take about 6
  // s, so 8 s takes in the real arrival, third behind 3.2 and 2.9, which on its own would bring
  // the podium confetti.
  RunUntil([] { return false; }, 8);
  EXPECT_EQ(Fx().State()["confettiPlays"], 1);
  EXPECT_FALSE(eng::GameObject::Find("PodiumConfetti")) << "the later arrival adds none";
}

TEST_F(Feel, EachCountdownStepSlamsInWithItsOwnColourAndGoIsTheBiggest) {
  racetest::LevelFolder folder(R"("aiCount": 0, "route": [{"length": 10}, {"length": 10}])");
  StartRace(3);
  const eng::ui::Text& widget = *BaseGame::UIHandlerBase::Instance->countdownTimer;
  std::vector<glm::vec4> colours;
  std::vector<int> sizes;
  for (const char* step : {"3", "2", "1", "Go"}) {
    SCOPED_TRACE(step);
    // Both halves are needed, as the text could already match while the widget is hidden.
    ASSERT_TRUE(
        RunUntil([&] { return widget.gameObject().activeSelf() && widget.text() == step; }, 6));
    EXPECT_GT(widget.transform().localScale().x, 1.3f) << "slams in from big";
    colours.push_back(widget.color());
    sizes.push_back(widget.fontSize());
    // This wait has to end after the step has settled but before the next one slams in, so it
    // depends on the pace of the countdown.
    RunUntil([] { return false; }, 0.47f);
    EXPECT_EQ(widget.transform().localScale(), glm::vec3(1.0f)) << "settled before the next step";
  }
  // Only neighbouring steps are compared, so two steps further apart may share a colour.
  for (std::size_t i = 1; i < colours.size(); ++i) EXPECT_NE(colours[i], colours[i - 1]);
  EXPECT_EQ(sizes[0], sizes[1]);
  EXPECT_EQ(sizes[1], sizes[2]);
  EXPECT_GT(sizes[3], sizes[2]) << "Go is the big one";
}

// The same race twice from the same start, with and without the effects: every runner, place,
// coin and the timer come out the same.
TEST_F(Feel, TheEffectsChangeNothingInTheRace) {
  racetest::LevelFolder folder(
      R"("aiCount": 2, "route": [{"length": 6}, {"length": 6, "gap": 1.2}, {"length": 8, "rise": 0.5},
         {"length": 8}, {"length": 6}],
         "props": [{"type": "coin", "at": 0, "z": 4}, {"type": "spring", "at": 1, "z": 3},
                   {"type": "dangerZone", "at": 3, "z": 3, "size": [3, 4, 0.6]},
                   {"type": "coin", "at": 3, "z": 6}])");
  nlohmann::json shown;
  // The test framework has already called SetUp once, so each run tears that scene down first and
  // builds a fresh one. The content folder is set again after SetUp, so both runs play the same
  // level.
  auto race = [&](bool effects) {
    TearDown();
    SetUp();
    race::SetContentDir(folder.root().string());
    useBot = true;
    StartRace(3);
    // The effects go before this run's first frame here, and the check after that frame confirms
    // they are really gone.
    if (!effects) eng::Destroy(RaceFeel::Instance.Get());
    Frame();
    EXPECT_EQ(static_cast<bool>(RaceFeel::Instance), effects);
    std::vector<nlohmann::json> states;
    // Takes 40 samples half a second apart, from 0.5 s for i = 0 to 20 s for i = 39, so a mismatch
    // also tells when the races parted.
    for (int i = 0; i < 40; ++i) {
      RunUntil([] { return false; }, 0.5f);
      states.push_back(race::RaceDebugState());
    }
    // Copied out now because the next run tears this scene down, and only with effects on, as Fx()
    // has no instance to read otherwise.
    if (effects) shown = Fx().State();
    return states;
  };
  const auto with = race(true);
  const auto without = race(false);
  for (const char* fx : {"knockOuts", "landings", "throws", "coinPops"})
    EXPECT_GT(shown[fx], 0) << fx << " never showed: the comparison proves little";
  ASSERT_EQ(with.size(), without.size());
  for (std::size_t i = 0; i < with.size(); ++i)
    EXPECT_EQ(with[i], without[i]) << "at " << i * 0.5f + 0.5f << " s";
}

}  // namespace
