#pragma once
// The settings page: three animated on/off toggles (music, sound effects, vibration) whose bool
// "isOn" is both their look and their state, stored under "musicIsOn", "soundsIsOn" and
// "_vibration"; a rate control and a privacy-policy link.

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Settings : public eng::ComponentT<Settings> {
 public:
  static constexpr const char* kVibrationKey = "_vibration";
  /// The sample buzz of the vibration toggle, and the length of every game buzz.
  static constexpr int kBuzzMilliseconds = 200;

  // --- set by the scene -----------------------------------------------------------------------
  eng::Ref<eng::Animator> soundBtn, musicBtn, vibrationBtn;
  /// The privacy page's address (from the service settings); empty: the link does nothing.
  std::string privacyPolicyUrl;

  /// Every toggle shows the switch's current state.
  void OnEnable() override;

  /// Flips the toggle's "isOn".
  void OnOrOFF(eng::Animator& animtor);
  /// Music on or off as the toggle shows, stored.
  void OnOffMuisc(eng::Animator& animator);
  /// Sound effects on or off as the toggle shows, stored.
  void OnOffSounds(eng::Animator& animator);
  /// Vibration on (with a sample buzz) or off as the toggle shows, stored.
  void OnOffVibration(eng::Animator& animator);
  /// The game's page in the app store.
  void Rateit();
  /// Opens the privacy page (only an address the platform allows).
  void Privacypolicyclicked();

  /// Whether the game may vibrate (the stored switch, on when never set).
  static bool VibrationOn();
};
