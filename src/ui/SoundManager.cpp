/*
 * Plays background tracks and effect clips on audio sources the scene supplies, and applies the
 * stored music and sound switches on creation. Track requests go through PlayTrack and effect
 * clips through PlayOn; both drop the request when the matching switch is off, the source is
 * missing or the index is out of range. Nothing here stores a changed switch: callers write the
 * preference themselves.
 */
#include "ui/SoundManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

using eng::Prefs;

namespace {
// With three clips, 0 to 2 pass while -1 and 3 are refused; an empty list refuses every index.
bool ValidIndex(int index, std::size_t count) {
  return index >= 0 && static_cast<std::size_t>(index) < count;
}

void PlayAfter(eng::AudioSource& source, float delay) {
  if (delay > 0)
    source.PlayDelayed(delay);
  else
    source.Play();
}
}  // namespace

void SoundManager::OnCreate() {
  obj = this;
  eng::Log::SetEnabled(false);  // diagnostic lines are for development builds only
  // Music starts before the stored switch is read; if that switch is off, DisableMusic below then
  // disables and mutes the source.
  if (PlayMusicDefault) PlayBgM(PlayMusicLoop, bgMusicDelay);

  // A missing key counts as on and is written back as 1, so later reads find a stored value.
  if (Prefs::GetInt(kMusicKey, 1) == 1)
    Prefs::SetInt(kMusicKey, 1);
  else
    DisableMusic();
  if (Prefs::GetInt(kSoundsKey, 1) == 1)
    Prefs::SetInt(kSoundsKey, 1);
  else
    DisableSounds();

  eng::Log::Info("Music {} musicIsOn {} soundsIsOn {}", Prefs::GetInt("Music", 1),
                 Prefs::GetInt(kMusicKey), Prefs::GetInt(kSoundsKey));
}

void SoundManager::PlayTrack(int clipIndex, bool loop, float delay) {
  // A request made while music is muted is dropped, not remembered, which is why EnableMusic has
  // to start a track itself.
  if (ismutemusic || MUSICSOURCE.empty() || !MUSICSOURCE[0]) return;
  if (!ValidIndex(clipIndex, bg_music_clip.size())) return;
  eng::AudioSource& source = *MUSICSOURCE[0];
  source.SetClip(bg_music_clip[static_cast<std::size_t>(clipIndex)]);
  source.SetLoop(loop);
  PlayAfter(source, delay);
}

void SoundManager::PlayBgM(bool sloop, float _delay) { PlayTrack(0, sloop, _delay); }

void SoundManager::PlayBgOf(int clipIndex, bool needLoop, float _delay) {
  PlayTrack(clipIndex, needLoop, _delay);
}

void SoundManager::StopBgM() {
  if (ismutemusic || MUSICSOURCE.empty() || !MUSICSOURCE[0]) return;
  MUSICSOURCE[0]->Stop();
}

void SoundManager::DisableMusic() {
  ismutemusic = true;
  for (auto& source : MUSICSOURCE) {
    if (!source) continue;
    source->SetEnabled(false);
    source->SetMute(true);
  }
}

void SoundManager::EnableMusic() {
  for (auto& source : MUSICSOURCE) {
    if (!source) continue;
    source->SetEnabled(true);
    source->SetMute(false);
  }
  // Must be cleared before PlayBgM, because PlayTrack returns at once while the switch is set.
  ismutemusic = false;
  PlayBgM(true, 0);
}

void SoundManager::OnApplicationFocus(bool hasFocus) {
  focused_ = hasFocus;
  // Focus and pause are tracked apart, and the music is held while either says the app is away. If
  // focus is lost and then a pause arrives, regaining focus alone does not resume the music; the
  // pause has to end too.
  HoldMusic(!focused_ || paused_);
}

void SoundManager::OnApplicationPause(bool paused) {
  paused_ = paused;
  HoldMusic(!focused_ || paused_);
}

void SoundManager::HoldMusic(bool away) {
  if (MUSICSOURCE.empty() || !MUSICSOURCE[0]) return;
  eng::AudioSource& music = *MUSICSOURCE[0];
  // Only music that was playing is held, so a track that was not playing is not started on return.
  // The flag also makes repeated calls harmless: a second "away" neither pauses again nor forgets
  // the hold.
  if (away && !musicHeld_ && music.isPlaying()) {
    music.Pause();
    musicHeld_ = true;
  } else if (!away && musicHeld_) {
    music.UnPause();
    musicHeld_ = false;
  }
}

std::vector<eng::AudioSource*> SoundManager::EffectSources() const {
  std::vector<eng::AudioSource*> out;
  for (auto* ref : {&SORUCE1, &SOURCE2, &SOURCE3, &SOURCE4})
    if (*ref) out.push_back(ref->Get());
  return out;
}

void SoundManager::DisableSounds() {
  ismutesound = true;
  for (auto* source : EffectSources()) {
    source->SetEnabled(false);
    source->SetMute(true);
  }
}

void SoundManager::EnableSounds() {
  ismutesound = false;
  for (auto* source : EffectSources()) {
    source->SetEnabled(true);
    source->SetMute(false);
  }
}

void SoundManager::PlayOn(const eng::Ref<eng::AudioSource>& source,
                          const std::vector<eng::AudioClip>& clips, int index, float delay) {
  if (ismutesound || !source || !ValidIndex(index, clips.size())) return;
  source->SetClip(clips[static_cast<std::size_t>(index)]);
  PlayAfter(*source, delay);
}

void SoundManager::PlaySource1Clip(int clipindex, float delayy) {
  PlayOn(SORUCE1, source1clips, clipindex, delayy);
}

void SoundManager::PlaySource2Clip(int clipindex, float delayy) {
  PlayOn(SOURCE2, source2clips, clipindex, delayy);
}

void SoundManager::PlaySource3Clip(int clipindex, float delayy, const std::string& /*Empty*/) {
  PlayOn(SOURCE3, source3clips, clipindex, delayy);
}

void SoundManager::PlaySource4Clip(int clipindex, float delayy) {
  // Repeated calls would otherwise set the clip and start it again each time, cutting off the
  // sound that is under way.
  if (SOURCE4 && SOURCE4->isPlaying()) return;
  PlayOn(SOURCE4, source4clips, clipindex, delayy);
}

void SoundManager::playButtonSound(int clipindex) { PlayOn(SORUCE1, source1clips, clipindex, 0); }

void SoundManager::setPitch(float _pitch) {
  if (SOURCE4) SOURCE4->SetPitch(_pitch);
}

void SoundManager::stopBikeSound() {
  if (!ismutesound && SOURCE4) SOURCE4->Stop();
}

void SoundManager::StopSource2() {
  if (!ismutesound && SOURCE2) SOURCE2->Stop();
}

bool SoundManager::IsSource2Playing() const { return SOURCE2 && SOURCE2->isPlaying(); }

void SoundManager::ResetState() {
  ismutemusic = false;
  ismutesound = false;
  obj.Reset();
}
