#include "race/HelpHandler.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"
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
    if (auto* gm = BaseGame::GameManager::Instance.Get()) gm->helpShown = false;
  }
}

void HelpHandler::ShowHelps() {
  auto* gm = BaseGame::GameManager::Instance.Get();
  if (!gm || gm->helpShown) return;
  for (auto& panel : helps)
    if (panel) panel->SetActive(false);
  if (LevelSelectionHandler::currentLevel == 1 && !PreferenceFlags::GetFlag("help1")) {
    if (!helps.empty() && helps[0]) helps[0]->SetActive(true);
    gm->helpShown = true;
  }
}

void HelpHandler::FinishHelp() {
  for (std::size_t i = 0; i < helps.size(); ++i) {
    if (!helps[i] || !helps[i]->activeSelf()) continue;
    PreferenceFlags::SetFlag("help" + std::to_string(i + 1), true);
    helps[i]->SetActive(false);
  }
}

void HelpHandler::ShowFreezingPanel(const char* flag, int panel, const char* logLine) {
  if (!IsTutorialLevel() || PreferenceFlags::GetFlag(flag)) return;
  eng::Log::Info("{}", logLine);
  if (panel < static_cast<int>(helps.size()) && helps[panel]) helps[panel]->SetActive(true);
  if (auto* gm = BaseGame::GameManager::Instance.Get()) gm->helpShown = true;
  doubleJumpHelp = true;
  eng::Time::SetTimeScale(0);
}

void HelpHandler::DoubleJumpHelp() { ShowFreezingPanel("help2", 1, "show double jump help"); }

void HelpHandler::DoubleJumpHelp2() { ShowFreezingPanel("help3", 2, "show double jump help 2"); }

}  // namespace race
