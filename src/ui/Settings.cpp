#include "ui/Settings.h"

#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "progress/PreferenceFlags.h"
#include "ui/PageAds.h"
#include "ui/SoundManager.h"
#include "ui/UIHandlerBase.h"

namespace {
constexpr const char* kIsOn = "isOn";

void SetToggle(const eng::Ref<eng::Animator>& toggle, bool on) {
  if (toggle) toggle->SetBool(kIsOn, on);
}

// The HUD's and pause page's sound switch shows the same state as the settings.
void RefreshSoundSwitch() {
  if (BaseGame::UIHandlerBase::Instance) BaseGame::UIHandlerBase::Instance->CheckSoundBtn();
}
}  // namespace

bool Settings::VibrationOn() { return PreferenceFlags::GetFlag(kVibrationKey, true); }

void Settings::OnEnable() {
  SetToggle(soundBtn, !SoundManager::ismutesound);
  SetToggle(musicBtn, !SoundManager::ismutemusic);
  SetToggle(vibrationBtn, VibrationOn());
}

void Settings::OnOrOFF(eng::Animator& animtor) { animtor.SetBool(kIsOn, !animtor.GetBool(kIsOn)); }

void Settings::OnOffMuisc(eng::Animator& animator) {
  const bool on = animator.GetBool(kIsOn);
  if (SoundManager* sound = SoundManager::obj.Get()) {
    if (on)
      sound->EnableMusic();
    else
      sound->DisableMusic();
  }
  eng::Prefs::SetInt(SoundManager::kMusicKey, on ? 1 : 0);
  RefreshSoundSwitch();
}

void Settings::OnOffSounds(eng::Animator& animator) {
  const bool on = animator.GetBool(kIsOn);
  if (SoundManager* sound = SoundManager::obj.Get()) {
    if (on)
      sound->EnableSounds();
    else
      sound->DisableSounds();
  }
  eng::Prefs::SetInt(SoundManager::kSoundsKey, on ? 1 : 0);
  RefreshSoundSwitch();
}

void Settings::OnOffVibration(eng::Animator& animator) {
  if (!animator.GetBool(kIsOn)) {
    PreferenceFlags::SetFlag(kVibrationKey, false);
    return;
  }
  PreferenceFlags::SetFlag(kVibrationKey, true);
  eng::Platform::Get().Vibrate(kBuzzMilliseconds);
}

void Settings::Rateit() {
  if (PageAds* ads = PageAds::Current()) ads->RateUS();
}

void Settings::Privacypolicyclicked() {
  if (!privacyPolicyUrl.empty()) eng::Platform::Get().OpenURL(privacyPolicyUrl);
}
