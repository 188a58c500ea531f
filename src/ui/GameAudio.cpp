#include "ui/GameAudio.h"

#include "ui/RaceTrackPicker.h"
#include "ui/SoundDebugState.h"
#include "ui/sounds/GameClips.h"

namespace {
eng::AudioSource& AddSource(eng::GameObject& host, const char* name, float volume) {
  auto& source = eng::GameObject::Create(name, &host).AddComponent<eng::AudioSource>();
  source.SetPlayOnAwake(false);
  source.SetVolume(volume);
  return source;
}
}  // namespace

SoundManager& AddGameSoundManager(eng::GameObject& host, bool raceScene) {
  // The sources exist before the manager is created: it starts the music at once. The mixer
  // sums what plays and clips the sum: the volumes leave room for the loudest hit (a barrel, at
  // -1 dBFS) over the music's peaks and a second effect.
  auto& music = AddSource(host, "MusicSource", kMusicVolume);
  auto& s1 = AddSource(host, "Source1", kEffectVolume);
  auto& s2 = AddSource(host, "Source2", kEffectVolume);
  auto& s3 = AddSource(host, "Source3", kEffectVolume);
  auto& s4 = AddSource(host, "Source4", 0.55f);

  // Fill the fields before the manager's created call runs.
  auto& holder = eng::GameObject::Create("SoundManager", &host);
  holder.SetActive(false);
  if (raceScene) holder.AddComponent<RaceTrackPicker>();
  auto& sm = holder.AddComponent<SoundManager>();
  sm.MUSICSOURCE = {&music};
  sm.SORUCE1 = &s1;
  sm.SOURCE2 = &s2;
  sm.SOURCE3 = &s3;
  sm.SOURCE4 = &s4;
  sm.bg_music_clip = GameClips::MusicTracks();
  sm.source1clips = GameClips::Source1Clips();
  sm.source2clips = GameClips::Source2Clips();
  sm.source3clips = GameClips::Source3Clips();
  RegisterSoundDebugState();
  holder.SetActive(true);
  return sm;
}

void PlayRaceEffect(int channel, int index, float pitch) {
  SoundManager* sm = SoundManager::obj.Get();
  if (!sm) return;
  // Pitch sticks to a source: every effect sets its own, so only a streak's coins climb.
  if (channel == 2) {
    if (sm->SOURCE2) sm->SOURCE2->SetPitch(pitch);
    sm->PlaySource2Clip(index, 0);
  } else if (channel == 3) {
    if (sm->SOURCE3) sm->SOURCE3->SetPitch(pitch);
    sm->PlaySource3Clip(index, 0);
  }
}
