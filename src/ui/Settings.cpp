/*
 * Ties the settings page's toggles to the sound manager, the stored preferences and the phone's
 * vibration. When the page is shown, the current switches are copied into each toggle's bool. On a
 * tap that bool has to be flipped first, through OnOrOFF, because the handler of each switch reads
 * it as the new state to apply and store.
 */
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

// A switch of the sound manager applied at once and stored; the HUD's and pause page's sound
// switch then shows the same state as the settings.
void ApplySoundSwitch(bool on, void (SoundManager::*enable)(), void (SoundManager::*disable)(),
                      const char* key) {
  // `enable` and `disable` are member functions, and the state picks which one runs. Without a
  // sound manager the choice is still stored below.
  if (SoundManager* sound = SoundManager::obj.Get()) (sound->*(on ? enable : disable))();
  eng::Prefs::SetInt(key, on ? 1 : 0);
  if (BaseGame::UIHandlerBase::Instance) BaseGame::UIHandlerBase::Instance->CheckSoundBtn();
}
}  // namespace

bool Settings::VibrationOn() { return PreferenceFlags::GetFlag(kVibrationKey, true); }

void Settings::OnEnable() {
  // The sound manager's flags say what is muted while the toggles show what is on, hence the
  // negation.
  SetToggle(soundBtn, !SoundManager::ismutesound);
  SetToggle(musicBtn, !SoundManager::ismutemusic);
  SetToggle(vibrationBtn, VibrationOn());
}

void Settings::OnOrOFF(eng::Animator& animtor) { animtor.SetBool(kIsOn, !animtor.GetBool(kIsOn)); }

void Settings::OnOffMuisc(eng::Animator& animator) {
  // Reads the bool after the flip: a toggle that was on now holds false, so the music is disabled
  // and 0 is stored. Called before the flip, it would apply the old state again.
  ApplySoundSwitch(animator.GetBool(kIsOn), &SoundManager::EnableMusic, &SoundManager::DisableMusic,
                   SoundManager::kMusicKey);
}

void Settings::OnOffSounds(eng::Animator& animator) {
  ApplySoundSwitch(animator.GetBool(kIsOn), &SoundManager::EnableSounds,
                   &SoundManager::DisableSounds, SoundManager::kSoundsKey);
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
