#pragma once
// HelpHandler: the in-level tutorial of levels 1 and 2 — the three help panels, the freeze of a
// double-jump panel and the flags "help1".."help3" and "helpsFinished". It is present in every
// race, because the runner's double-jump gate reads it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace race {

class HelpHandler : public eng::ComponentT<HelpHandler> {
 public:
  static inline eng::Ref<HelpHandler> Instance;
  /// Puts the class-wide fields back to their start values (a fresh run; test set-up).
  static void ResetState();

  std::vector<eng::Ref<eng::GameObject>> helps;  // 0 tap, 1 double jump, 2 double jump (air)
  bool doubleJumpHelp = false;
  eng::Ref<eng::GameObject> doubleJumpCollider;

  void OnCreate() override;
  /// Hides the tutorial objects once the course is done; holds taps until the tap panel.
  void OnEnable() override;

  /// The runner is blocked: shows the tap panel when it is due.
  void ShowHelps();
  /// After a jump: every open panel counts as answered.
  void FinishHelp();
  /// The runner ran into "HelpObj": first double-jump panel and freeze.
  void DoubleJumpHelp();
  /// The runner met "Help2Obj" in the air: second double-jump panel and freeze.
  void DoubleJumpHelp2();

  /// Levels 1 and 2 carry the tutorial.
  static bool IsTutorialLevel();

  /// The index of the panel that is up, or -1.
  int OpenPanel() const;

  /// The panels' object names, headlines and hints, by index.
  static const char* PanelName(int panel);
  static const char* PanelHeadline(int panel);
  static const char* PanelHint(int panel);

 private:
  void ShowFreezingPanel(const char* flag, int panel, const char* logLine);
  /// Switches a panel on and sets its hand tapping (on real time: a freezing panel still moves).
  void ShowPanel(int panel);
  void HidePanel(int panel);
};

}  // namespace race
