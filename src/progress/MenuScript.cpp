/*
 * Skips the menu once, storing its flag before the scene load so later starts stay here.
 */
#include "progress/MenuScript.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"

void MenuScript::OnCreate() {
  if (eng::Prefs::GetInt("isFirstSess", 0) != 0) return;
  eng::Prefs::SetInt("isFirstSess", 1);
  LoadGame();
}

void MenuScript::LoadGame() { eng::Engine::Current().LoadScene("LoadingScene"); }
