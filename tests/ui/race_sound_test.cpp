// The race scene's sound manager: track 0 is the race track the fielded level's theme names
// (the first one for none or an unknown name), race effects reach the effect sources at their
// pitch, and the state dump shows what plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/data/DebugState.h"
#include "progress/LogCapture.h"
#include "race/GameManager.h"
#include "race/Level.h"
#include "race/RaceAudio.h"
#include "ui/GameAudio.h"
#include "ui/SoundFixture.h"
#include "ui/sounds/GameClips.h"

namespace {

class RaceSound : public test::SoundFixture {
 protected:
  RaceSound() {
    auto backend = std::make_unique<eng::NullAudioBackend>();
    null = backend.get();
    engine.AddSystem<eng::AudioSystem>(std::move(backend));
  }
  ~RaceSound() override { BaseGame::GameManager::ResetState(); }

  // A fielded level whose theme names `music`.
  void FieldLevel(const std::string& music) {
    auto& level = eng::GameObject::Create("Level").AddComponent<race::Level>();
    level.music = music;
    BaseGame::GameManager::currentLevel = &level;
  }
  SoundManager& Manager(bool raceScene) {
    return AddGameSoundManager(eng::GameObject::Create("Audio"), raceScene);
  }
  const eng::AudioSource& Music(SoundManager& sm) { return *sm.MUSICSOURCE[0]; }

  eng::NullAudioBackend* null = nullptr;
};

TEST_F(RaceSound, TheRaceScenePlaysTheTrackTheLevelNames) {
  struct Case {
    const char* music;
    bool raceScene;
    const eng::AudioClip& expected;
  };
  const Case cases[] = {
      {"race2", true, GameClips::RaceTrack("race2")},
      {"race1", true, GameClips::RaceTrack("race1")},
      {"", true, GameClips::Music(0)},
      {"disco", true, GameClips::Music(0)},
      {"race2", false, GameClips::Music(0)},  // the menu keeps its own music
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.music << "' race scene " << c.raceScene);
    FieldLevel(c.music);
    SoundManager& sm = Manager(c.raceScene);
    EXPECT_EQ(Music(sm).clip(), c.expected);
    EXPECT_TRUE(Music(sm).isPlaying());
    EXPECT_TRUE(Music(sm).loop());
    // The page controller's race page asks for track 0 again: still the level's track.
    sm.PlayBgOf(0, true, 0);
    EXPECT_EQ(Music(sm).clip(), c.expected);
    const nlohmann::json state = eng::DebugState::SectionValue("sound");
    EXPECT_EQ(state["music"]["clip"], c.expected.name());
    EXPECT_EQ(state["music"]["playing"], true);
    // The fail and level-complete tracks stay.
    EXPECT_EQ(sm.bg_music_clip[1], GameClips::Music(1));
    EXPECT_EQ(sm.bg_music_clip[2], GameClips::Music(2));
  }
}

TEST_F(RaceSound, AnUnknownTrackIsReportedOnceNamingTheLevel) {
  test::LogCapture log;
  for (const char* music : {"race2", "", "race1"}) {
    FieldLevel(music);
    Manager(true);
  }
  auto reports = [&] {
    return std::count_if(log.all.begin(), log.all.end(), [](const std::string& line) {
      return line.find("unknown music") != std::string::npos;
    });
  };
  EXPECT_EQ(reports(), 0) << "known tracks and none are no mistake";
  // raced three times: one line
  for (int race = 0; race < 3; ++race) {
    FieldLevel("disco");
    Manager(true);
  }
  EXPECT_EQ(log.Count("Level: unknown music \"disco\", playing race1"), 1);
  FieldLevel("samba");
  Manager(true);
  EXPECT_EQ(log.Count("Level: unknown music \"samba\", playing race1"), 1);
  EXPECT_EQ(reports(), 2);
}

TEST_F(RaceSound, WithoutAFieldedLevelTheRaceTrackIsTheFirst) {
  SoundManager& sm = Manager(true);
  EXPECT_EQ(Music(sm).clip(), GameClips::Music(0));
}

TEST_F(RaceSound, EffectsReachTheirSourceAtTheirPitchAndNothingWhenMuted) {
  SoundManager& sm = Manager(true);
  PlayRaceEffect(2, race::kCoinClip, 1.5f);
  EXPECT_EQ(sm.SOURCE2->clip(), GameClips::Coin());
  EXPECT_TRUE(sm.SOURCE2->isPlaying());
  std::size_t voices = null->startedCount();
  // The voice the backend started plays at the coin's pitch ...
  bool found = false;
  for (eng::VoiceId id = 1; id <= voices; ++id)
    if (const auto* v = null->Find(id); v && v->clip == GameClips::Coin()) {
      EXPECT_FLOAT_EQ(v->start.pitch, 1.5f);
      found = true;
    }
  EXPECT_TRUE(found);
  // ... and the next effect on the same source is back at its own.
  PlayRaceEffect(2, race::kSpringClip, 1.0f);
  EXPECT_EQ(sm.SOURCE2->clip(), GameClips::Spring());
  EXPECT_FLOAT_EQ(sm.SOURCE2->pitch(), 1.0f);
  PlayRaceEffect(3, race::kCountdownGoClip, 1.0f);
  EXPECT_EQ(sm.SOURCE3->clip(), GameClips::CountdownGo());
  EXPECT_EQ(eng::DebugState::SectionValue("sound")["source3"]["clip"], "countdown_go");

  sm.DisableSounds();
  voices = null->startedCount();
  PlayRaceEffect(2, race::kCoinClip, 1.2f);
  PlayRaceEffect(3, race::kCountdownTickClip, 1.0f);
  EXPECT_EQ(null->startedCount(), voices);
}

}  // namespace
