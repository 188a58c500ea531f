// The sound manager's stored switches, class-wide mutes, clip indices, and the button sound.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "ui/ButtonSound.h"
#include "ui/SoundFixture.h"

using eng::Prefs;

namespace {
// The tests build a manager over the fixture's audio sources and observe it through the stored
// preferences, the static mute flags and the state of each source. Preferences have to be set
// before MakeManager(), because the manager acts on them as it comes up. SoundManager::obj names
// the newest manager, while the mute flags belong to the class and outlive any one instance.
class SoundManagerTest : public test::SoundFixture {};
}  // namespace

TEST_F(SoundManagerTest, AFreshInstallWritesBothSwitchesAndStartsTheMusicAndSilencesTheLog) {
  // Logging has to be on beforehand, or the later check would not show that the manager turned it
  // off.
  ASSERT_TRUE(eng::Log::Enabled());
  SoundManager& sm = MakeManager();
  EXPECT_EQ(SoundManager::obj.Get(), &sm);
  EXPECT_FALSE(eng::Log::Enabled());
  // The fallback of -1 tells a missing key from a stored value, so reading 1 proves the manager
  // wrote it.
  EXPECT_EQ(Prefs::GetInt("musicIsOn", -1), 1);
  EXPECT_EQ(Prefs::GetInt("soundsIsOn", -1), 1);
  EXPECT_TRUE(musicSource->isPlaying());
  EXPECT_EQ(musicSource->clip().name(), "track0");
  EXPECT_TRUE(musicSource->loop());
}

TEST_F(SoundManagerTest, StoredOffSwitchesMuteAtOnceAndEnablingRestartsTrackZeroInALoop) {
  Prefs::SetInt("musicIsOn", 0);
  Prefs::SetInt("soundsIsOn", 0);
  SoundManager& sm = MakeManager();
  EXPECT_TRUE(SoundManager::ismutemusic);
  EXPECT_TRUE(SoundManager::ismutesound);
  EXPECT_FALSE(musicSource->enabled());
  EXPECT_TRUE(musicSource->mute());
  EXPECT_FALSE(s3->enabled());
  EXPECT_EQ(Prefs::GetInt("musicIsOn"), 0);  // the manager never stores an off switch

  sm.PlaySource3Clip(1, 0);  // a jump with sounds off: nothing
  EXPECT_FALSE(s3->isPlaying());
  sm.PlayBgOf(2, false, 0);
  EXPECT_FALSE(musicSource->isPlaying());

  // Track 2 was requested while muted and is not remembered: enabling starts track 0.
  sm.EnableMusic();
  EXPECT_FALSE(SoundManager::ismutemusic);
  EXPECT_TRUE(musicSource->enabled());
  EXPECT_FALSE(musicSource->mute());
  EXPECT_TRUE(musicSource->isPlaying());
  EXPECT_EQ(musicSource->clip().name(), "track0");
  EXPECT_TRUE(musicSource->loop());
}

TEST_F(SoundManagerTest, ClipIndicesOutsideTheListsPlayNothingAndSourceFourIsNotInterrupted) {
  SoundManager& sm = MakeManager();
  sm.PlaySource2Clip(2, 0);  // index == number of clips
  sm.PlaySource2Clip(-1, 0);
  EXPECT_FALSE(s2->isPlaying());
  sm.PlaySource2Clip(1, 0);
  EXPECT_EQ(s2->clip().name(), "double");
  EXPECT_TRUE(sm.IsSource2Playing());
  sm.StopSource2();
  EXPECT_FALSE(sm.IsSource2Playing());

  // Source 4 drops a request while it is busy, so clip 1 is refused until stopBikeSound() frees
  // it.
  sm.PlaySource4Clip(0, 0);
  sm.PlaySource4Clip(1, 0);
  EXPECT_EQ(s4->clip().name(), "engine");
  sm.stopBikeSound();
  sm.PlaySource4Clip(1, 0);
  EXPECT_EQ(s4->clip().name(), "other");

  sm.PlayBgOf(1, false, 0);  // pages switch tracks; replaying replaces what played
  EXPECT_EQ(musicSource->clip().name(), "track1");
  EXPECT_FALSE(musicSource->loop());
  sm.StopBgM();
  EXPECT_FALSE(musicSource->isPlaying());
}

TEST_F(SoundManagerTest, MuteFlagsCarryToTheNextManagerAndButtonsCallTheCurrentOne) {
  SoundManager& first = MakeManager();
  auto& buttonObj = eng::GameObject::Create("Play");
  auto& button = buttonObj.AddComponent<eng::ui::Button>();
  buttonObj.AddComponent<ButtonSound>();
  engine.Frame(0.02f);  // ButtonSound starts
  button.onClick.Invoke();
  EXPECT_EQ(s3->clip().name(), "button");
  first.DisableSounds();

  // MakeManager() repoints s3 at the new manager's source, so the old one is kept here. Stopping
  // it clears the first click, and any later playback on it would mean the listener still held the
  // first manager.
  eng::AudioSource* firstS3 = s3;
  firstS3->Stop();
  SoundManager& second = MakeManager();  // a new scene's manager: sounds stay off
  EXPECT_TRUE(SoundManager::ismutesound);
  EXPECT_EQ(SoundManager::obj.Get(), &second);
  second.EnableSounds();
  button.onClick.Invoke();  // the listener reaches the manager current at click time
  EXPECT_TRUE(s3->isPlaying());
  EXPECT_FALSE(firstS3->isPlaying());
}

TEST_F(SoundManagerTest, WithoutAManagerAtStartAButtonStaysSilent) {
  auto& buttonObj = eng::GameObject::Create("Play");
  auto& button = buttonObj.AddComponent<eng::ui::Button>();
  buttonObj.AddComponent<ButtonSound>();
  engine.Frame(0.02f);
  // ButtonSound decides at its start whether to listen, and with no manager then it adds no
  // listener.
  EXPECT_EQ(button.onClick.listenerCount(), 0u);
}
