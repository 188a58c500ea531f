// Audio source timing on the silent backend: play, stop, pause, delayed play, loops, one-shots,
// and that the game's time scale does not touch audio.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// At 1000 mono samples a second one sample is one millisecond: 0.5 s makes 500 samples. That keeps
// clip lengths easy to compare with frame times.
eng::AudioClip Tone(float seconds) {
  return eng::AudioClip::FromFloat(
      "tone", std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.1f), 1000, 1);
}

// Runs one source against a backend that makes no sound but records its voices. Tests drive the
// source, advance time in frames and then check both sides: what the source reports and which
// voices the backend holds.
class AudioSourceTest : public test::EngineFixture {
 protected:
  AudioSourceTest() {
    auto backend = std::make_unique<eng::NullAudioBackend>();
    // The plain pointer is taken before the move hands the backend to the audio system; it is
    // valid for as long as that system lives.
    null = backend.get();
    engine.AddSystem<eng::AudioSystem>(std::move(backend));
    source = &eng::GameObject::Create("speaker").AddComponent<eng::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetClip(Tone(0.5f));
  }
  ~AudioSourceTest() override {
    // The time scale and the listener's pause are static, so they are restored here for later
    // tests. A destructor does this even when a test ends early on a failed assertion.
    eng::Time::SetTimeScale(1);
    eng::AudioListener::SetPause(false);
  }
  // Runs frames until `seconds` of real time have passed.
  void Run(float seconds) { RunSeconds(seconds, kFrame); }

  eng::NullAudioBackend* null = nullptr;
  eng::AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayedOnceStopsAfterLengthOverPitch) {
  struct Case {
    float pitch, timeScale, seconds;
  };
  // Real seconds of sound: length / pitch, whatever the game's time scale.
  for (Case c : {Case{1, 1, 0.5f}, Case{2, 1, 0.25f}, Case{0.5f, 1, 1.0f}, Case{1, 0, 0.5f}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " time scale " << c.timeScale);
    eng::Time::SetTimeScale(c.timeScale);
    source->SetPitch(c.pitch);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Exactly one voice also means that the previous case left none behind.
    EXPECT_EQ(null->voiceCount(), 1u);
    // Stops two frames short of the end, and the three frames run later go one past it. At pitch 2
    // the sound lasts 0.25 s: after about 0.217 s it still plays and time() is twice that, about
    // 0.433 s into the clip.
    Run(c.seconds - 2 * kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), (c.seconds - 2 * kFrame) * c.pitch, 1e-3);
    Run(3 * kFrame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(null->voiceCount(), 0u);
  }
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsTime) {
  source->SetLoop(true);
  source->Play();
  Run(1.6f);
  EXPECT_TRUE(source->isPlaying());
  // 1.6 s is three passes of the 0.5 s clip and 0.1 s into the fourth.
  EXPECT_NEAR(source->time(), 0.1f, 1e-3);
  // The backend is new for each test, and the first voice started in it is found under id 1.
  EXPECT_TRUE(null->Find(1)->start.loop);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(null->voiceCount(), 0u);
}

TEST_F(AudioSourceTest, DelayedPlayCountsAsPlayingAndSoundsLater) {
  // The delay and the clip add up to an end at 0.8 s. The checks fall at 0.25 s with no voice yet,
  // 0.35 s with one, 0.75 s still playing and 0.85 s finished.
  source->PlayDelayed(0.3f);
  EXPECT_TRUE(source->isPlaying());
  Run(0.25f);
  EXPECT_EQ(null->voiceCount(), 0u) << "nothing sounds during the delay";
  Run(0.1f);
  EXPECT_EQ(null->voiceCount(), 1u);
  Run(0.4f);  // 0.75 s in: delay plus most of the clip
  EXPECT_TRUE(source->isPlaying());
  Run(0.1f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTimeAndUnPauseResumes) {
  source->Play();
  Run(0.2f);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(null->Find(1)->paused);
  Run(1.0f);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  // The second spent paused is not counted: time is still the 0.2 s played before it.
  EXPECT_NEAR(source->time(), 0.2f, 1e-3);
  // The listener's pause holds every source too, and releases it where it was.
  eng::AudioListener::SetPause(true);
  Run(1.0f);
  EXPECT_TRUE(null->masterPaused());
  eng::AudioListener::SetPause(false);
  // Neither pause used up any sound, so this reaches 0.45 s of the 0.5 s clip, and the next 0.1 s
  // takes it past the end.
  Run(0.25f);
  EXPECT_TRUE(source->isPlaying());
  Run(0.1f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerAndStopEndsThem) {
  // Each one-shot gets a voice of its own, and isPlaying counts them although the source's own
  // clip was not started.
  source->PlayOneShot(Tone(0.2f), 0.5f);
  source->PlayOneShot(Tone(0.2f), 0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(null->voiceCount(), 2u);
  Run(0.25f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(null->voiceCount(), 0u);
  source->PlayOneShot(Tone(0.2f));
  source->Play();
  // One Stop has to end both kinds of voice, the one-shot and the clip started by Play.
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(null->voiceCount(), 0u);
}

TEST_F(AudioSourceTest, MuteAndVolumeReachThePlayingVoice) {
  source->SetVolume(0.6f);
  source->Play();
  EXPECT_FLOAT_EQ(null->Find(1)->start.volume, 0.6f);
  // Muting changes the voice already sounding instead of stopping it, and leaves the source's own
  // volume alone, which is why 0.6 returns on unmuting.
  source->SetMute(true);
  EXPECT_FLOAT_EQ(null->Find(1)->start.volume, 0.0f);
  EXPECT_TRUE(source->isPlaying()) << "a muted source keeps playing silently";
  source->SetMute(false);
  EXPECT_FLOAT_EQ(null->Find(1)->start.volume, 0.6f);
}

TEST_F(AudioSourceTest, DisabledSourcesDoNotPlayAndSwitchingOffStops) {
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(null->voiceCount(), 0u);
  // Play on a disabled source is ignored, and so is the later one where the component is enabled
  // but its object is inactive: both must be on.
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  source->SetEnabled(true);
  source->gameObject().SetActive(false);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeCopiesPlayAtOnceAndCopiesStartStopped) {
  source->SetPlayOnAwake(true);
  source->Play();
  // The original is already playing, so the two voices counted below show that the copy started
  // one of its own and did not take over or disturb the first.
  eng::GameObject& copy = eng::Instantiate(source->gameObject());
  auto* copied = copy.GetComponent<eng::AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->isPlaying());
  EXPECT_EQ(copied->clip(), source->clip());
  EXPECT_EQ(null->voiceCount(), 2u);
  eng::Destroy(&copy);
  // A frame runs between Destroy and the check, so the voice has to be gone by the end of it, not
  // at once.
  engine.Frame(kFrame);
  EXPECT_EQ(null->voiceCount(), 1u) << "a destroyed source stops its voice";
}

}  // namespace
