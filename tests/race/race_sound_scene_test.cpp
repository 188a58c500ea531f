// The race as it sounds: the race track follows the level's theme, the countdown ticks three
// times and says go, a line of coins picked up one after another climbs in pitch, a spring
// boings, and the level-complete page sounds its stars and flying coins each in its turn.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RaceSceneTest.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/data/DebugState.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "race/GameManager.h"
#include "race/Player.h"
#include "ui/UIHandlerBase.h"

namespace {

using BaseGame::GameManager;
using RaceSoundScene = racetest::RaceSceneTest;

const std::string kCourse = R"("route": [{"length": 6}, {"length": 8}, {"length": 6}])";

nlohmann::json Sound() { return eng::DebugState::SectionValue("sound"); }

TEST_F(RaceSoundScene, TheRaceTrackFollowsTheLevelsTheme) {
  struct Case {
    const char* theme;
    const char* track;
  };
  const Case cases[] = {
      {R"("snow")", "music_race2"},
      {R"("volcano")", "music_race2"},
      {R"("meadow")", "music_race1"},
      {R"({"name": "beach", "music": "race2"})", "music_race2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    racetest::LevelFolder folder(std::string(R"("theme": )") + c.theme + ", " + kCourse);
    StartRace(3);
    Frame();
    EXPECT_EQ(Sound()["music"]["clip"], c.track);
    EXPECT_EQ(Sound()["music"]["playing"], true);
    EXPECT_EQ(Sound()["music"]["loop"], true);
  }
}

TEST_F(RaceSoundScene, TheCountdownTicksThreeTimesThenSaysGo) {
  racetest::LevelFolder folder(kCourse);
  StartRace(3);
  std::vector<std::string> cues;  // each effect source 3 started, in order
  std::string last;
  bool wasPlaying = false;
  RunUntil(
      [&] {
        const nlohmann::json s3 = Sound()["source3"];
        const std::string clip = s3["clip"];
        const bool playing = s3["playing"];
        if (playing && (!wasPlaying || clip != last)) cues.push_back(clip);
        last = clip, wasPlaying = playing;
        return GameManager::gameActive;
      },
      6);
  EXPECT_EQ(cues, (std::vector<std::string>{"countdown_tick", "countdown_tick", "countdown_tick",
                                            "countdown_go"}));
}

TEST_F(RaceSoundScene, ALineOfCoinsClimbsInPitch) {
  racetest::LevelFolder folder(kCourse + R"(, "aiCount": 0, "props": [
      {"type": "coin", "at": 1, "z": 1.0}, {"type": "coin", "at": 1, "z": 1.8},
      {"type": "coin", "at": 1, "z": 2.6}, {"type": "coin", "at": 1, "z": 3.4}])");
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive; }, 6));
  std::vector<float> pitches;  // the pitch of each coin sound, as it starts
  int coins = 0;
  RunUntil(
      [&] {
        if (GameManager::coinsCollected / 20 > coins) {
          coins = GameManager::coinsCollected / 20;
          EXPECT_EQ(Sound()["source2"]["clip"], "coin");
          pitches.push_back(Sound()["source2"]["pitch"]);
        }
        return coins == 4;
      },
      8);
  ASSERT_EQ(pitches.size(), 4u) << "the runner missed coins";
  for (std::size_t i = 0; i < pitches.size(); ++i)
    EXPECT_NEAR(12 * std::log2(pitches[i]), static_cast<float>(i), 1e-3) << "coin " << i;
  EXPECT_EQ(Sound()["coinStreak"], 3);
}

TEST_F(RaceSoundScene, ASpringBoingsAsItThrows) {
  racetest::LevelFolder folder(
      R"("aiCount": 0, "route": [{"length": 6}, {"length": 6}, {"length": 8}, {"length": 6}],
         "props": [{"type": "spring", "at": 1, "z": 2, "jumpforce": 11}])");
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive; }, 6));
  ASSERT_TRUE(RunUntil([] { return User()._rBody->velocity().y > 8; }, 10));
  EXPECT_EQ(Sound()["source2"]["clip"], "spring");
  EXPECT_EQ(Sound()["source2"]["playing"], true);
  EXPECT_EQ(Sound()["source2"]["pitch"], 1.0);
}

TEST_F(RaceSoundScene, TheLevelCompletePageSoundsEachStarAndCoinInItsTurnOnly) {
  auto& backend = dynamic_cast<eng::NullAudioBackend&>(eng::AudioSystem::ActiveBackend());
  racetest::LevelFolder folder(kCourse);
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive; }, 6));
  eng::Input::QueueKey(eng::Key::F, true);  // the development key that wins the race at once
  Frame();
  eng::Input::QueueKey(eng::Key::F, false);
  BaseGame::UIHandlerBase::starsCollected = 3;
  ASSERT_TRUE(RunUntil([] { return PageOpen(2); }, 6));
  const std::uint64_t opened = eng::Time::frameCount();
  RunUntil([] { return false; }, 8);
  std::map<std::string, std::vector<std::uint64_t>> starts;  // frames after the page opened
  for (const auto& start : backend.recentStarts())
    if (start.frame >= opened) starts[start.clip].push_back(start.frame - opened);

  // Three stars half a second apart, the first a second and a half in (not as the page opens).
  const std::vector<std::uint64_t> stars = starts["star_reveal"];
  ASSERT_EQ(stars.size(), 3u);
  EXPECT_GE(stars[0], 60u);
  for (std::size_t i = 1; i < stars.size(); ++i) EXPECT_NEAR(stars[i] - stars[i - 1], 30, 2);
  // Ten coins chime a tenth of a second apart once they fly, none as the ten appear.
  const std::vector<std::uint64_t> chimes = starts["coin_chime"];
  ASSERT_EQ(chimes.size(), 10u);
  EXPECT_GE(chimes.front(), 180u);
  for (std::size_t i = 1; i < chimes.size(); ++i) EXPECT_NEAR(chimes[i] - chimes[i - 1], 6, 1);
  EXPECT_EQ(starts["music_complete"].size(), 1u);
}

}  // namespace
