/*
 * Runs the tap and double-jump lessons and keeps a stored flag for each one answered. ShowHelps
 * raises the first panel for a blocked runner, and the two double-jump calls raise the others and
 * stop game time. FinishHelp closes whatever is open and stores its flag, which keeps that lesson
 * from being raised again.
 */
#include "race/HelpHandler.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progress/LevelSelectionHandler.h"
#include "progress/PreferenceFlags.h"
#include "race/GameManager.h"

namespace race {

bool HelpHandler::IsTutorialLevel() {
  return LevelSelectionHandler::currentLevel == 1 || LevelSelectionHandler::currentLevel == 2;
}

void HelpHandler::OnCreate() { Instance = this; }

void HelpHandler::OnEnable() {
  if (!IsTutorialLevel()) return;
  if (PreferenceFlags::GetFlag("helpsFinished")) {
    for (const char* name : {"HelpObj", "Help2Obj", "Help3Obj", "HelpTriggers"}) {
      if (eng::GameObject* obj = eng::GameObject::Find(name)) obj->SetActive(false);
    }
  }
  if (!PreferenceFlags::GetFlag("help1")) {
    // ShowHelps returns early while helpShown is set, so it must be cleared for the tap lesson to
    // appear.
    if (auto* gm = BaseGame::GameManager::Instance.Get()) gm->helpShown = false;
  }
}

void HelpHandler::ShowHelps() {
  auto* gm = BaseGame::GameManager::Instance.Get();
  if (!gm || gm->helpShown) return;
  // Panels are closed even when no lesson is due, as on level 3.
  for (std::size_t i = 0; i < helps.size(); ++i) HidePanel(static_cast<int>(i));
  // Level 2 teaches the tap too when it comes first (level 1 skipped): its taps are off until the
  // lesson, and without one no tap would ever move the runner there.
  if (IsTutorialLevel() && !PreferenceFlags::GetFlag("help1")) {
    ShowPanel(0);
    gm->helpShown = true;
  }
}

void HelpHandler::FinishHelp() {
  for (std::size_t i = 0; i < helps.size(); ++i) {
    if (!helps[i] || !helps[i]->activeSelf()) continue;
    // Flags count from one and panels from zero: helps[0] stores "help1" and helps[2] stores
    // "help3", the names tested before a panel is shown.
    PreferenceFlags::SetFlag("help" + std::to_string(i + 1), true);
    HidePanel(static_cast<int>(i));
  }
}

void HelpHandler::ShowFreezingPanel(const char* flag, int panel, const char* logLine) {
  if (!IsTutorialLevel() || PreferenceFlags::GetFlag(flag)) return;
  eng::Log::Info("{}", logLine);
  ShowPanel(panel);
  if (auto* gm = BaseGame::GameManager::Instance.Get()) gm->helpShown = true;
  // The double-jump gate reads this: DecideTap refuses the second jump when it is set and there is
  // no double-jump collider.
  doubleJumpHelp = true;
  eng::Time::SetTimeScale(0);
}

void HelpHandler::DoubleJumpHelp() { ShowFreezingPanel("help2", 1, "show double jump help"); }

void HelpHandler::DoubleJumpHelp2() { ShowFreezingPanel("help3", 2, "show double jump help 2"); }

int HelpHandler::OpenPanel() const {
  for (std::size_t i = 0; i < helps.size(); ++i)
    if (helps[i] && helps[i]->activeSelf()) return static_cast<int>(i);
  return -1;
}

const char* HelpHandler::PanelName(int panel) {
  static const char* const names[] = {"HelpTapPanel", "HelpDoubleTapPanel", "HelpAirTapPanel"};
  return panel >= 0 && panel < 3 ? names[panel] : "";
}

const char* HelpHandler::PanelHeadline(int panel) {
  static const char* const lines[] = {"TAP TO JUMP", "TAP TO JUMP", "TAP AGAIN!"};
  return panel >= 0 && panel < 3 ? lines[panel] : "";
}

const char* HelpHandler::PanelHint(int panel) {
  static const char* const lines[] = {"Tap anywhere to hop over the step",
                                      "Jump first, then tap again in the air",
                                      "Tap in the air for a double jump"};
  return panel >= 0 && panel < 3 ? lines[panel] : "";
}

void HelpHandler::ShowPanel(int panel) {
  if (panel < 0 || panel >= static_cast<int>(helps.size()) || !helps[panel]) return;
  eng::GameObject& obj = *helps[panel];
  obj.SetActive(true);
  if (eng::Transform* hand = obj.transform().Find("Hand")) {
    // The scale is reset first, because HidePanel may have stopped the last tween halfway. The
    // hand then shrinks for 0.35 seconds and grows back for 0.35, one beat for each 0.7-second
    // ripple.
    hand->SetLocalScale(glm::vec3(1.0f));
    eng::Tween::Scale(*hand, 0.86f, 0.35f)
        .SetEase(eng::Ease::InOutSine)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetUnscaled();
  }
  for (const char* name : {"Ripple", "Ripple2"}) {
    eng::Transform* ripple = obj.transform().Find(name);
    if (!ripple) continue;
    ripple->SetLocalScale(glm::vec3(0.4f));
    eng::Tween::Scale(*ripple, 1.3f, 0.7f).SetLoops(-1, eng::LoopType::Restart).SetUnscaled();
    if (auto* image = ripple->gameObject().GetComponent<eng::ui::Image>()) {
      // Full alpha again before the fade, which may have been cut off partway the last time.
      image->SetAlpha(1);
      eng::Tween::Fade(*image, 0, 0.7f).SetLoops(-1, eng::LoopType::Restart).SetUnscaled();
    }
  }
}

void HelpHandler::HidePanel(int panel) {
  if (panel < 0 || panel >= static_cast<int>(helps.size()) || !helps[panel]) return;
  eng::GameObject& obj = *helps[panel];
  for (const char* name : {"Hand", "Ripple", "Ripple2"}) {
    if (eng::Transform* t = obj.transform().Find(name)) {
      // These tweens loop without end, so they are killed here; otherwise the next ShowPanel would
      // add new ones on top.
      eng::Tween::Kill(t->gameObject());
    }
  }
  obj.SetActive(false);
}

void HelpHandler::ResetState() { Instance.Reset(); }

}  // namespace race
