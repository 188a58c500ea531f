/*
 * Puts process-wide state back to its start values: first the engine's, then the console switch,
 * the quit request and the input script, and after that the static fields of each listed class
 * through its own ResetState. It keeps no state itself and can run any number of times.
 * test_main.cpp calls it once before the run and again from a listener whenever a test starts,
 * which GoogleTest does before it constructs the fixture, so values set by a fixture come after
 * the reset and survive it.
 */
#include "support/ClassWideState.h"

#include "app/Loop.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "progress/CharacterUnlocks.h"
#include "progress/LevelSelectionHandler.h"
#include "progress/StoreManager.h"
#include "race/FishesHandler.h"
#include "race/GameManager.h"
#include "race/HelpHandler.h"
#include "race/Player.h"
#include "race/RaceFeel.h"
#include "race/RaceSoundHook.h"
#include "race/Timer.h"
#include "services/ServiceSettings.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdTargets.h"
#include "services/ads/GoogleAdMobController.h"
#include "services/ads/QorBridge.h"
#include "services/publisher/ImageLoader.h"
#include "services/publisher/QorGames.h"
#include "services/publisher/QorInHouseAds.h"
#include "services/publisher/QorSettings.h"
#include "services/publisher/QorShare.h"
#include "services/publisher/QorUI.h"
#include "ui/CoinPayout.h"
#include "ui/PageAds.h"
#include "ui/RatePopHandler.h"
#include "ui/SoundManager.h"
#include "ui/UIHandlerBase.h"
#include "ui/UiHandler.h"
#include "ui/UpgradeHandler.h"

namespace test {

void ResetClassWideState() {
  // At this point the previous test's fixture is gone and the next one is not yet built, so
  // nothing called here may count on a fixture's engine.
  eng::EngineContext::ResetDetached();
  // Tests read log lines through listeners; keep the console quiet.
  eng::Log::SetConsoleEnabled(false);
  // The program's quit request and scripted input (a test that quit the game must not end the
  // next one's run).
  app::ResetQuitRequest();
  app::SetScript(nullptr);

  // A class that gains static fields needs its line here; otherwise a value left by one test
  // carries over into the next and results start to depend on test order.
  LevelSelectionHandler::ResetState();
  StoreManager::ResetState();
  BaseGame::GameManager::ResetState();
  race::HelpHandler::ResetState();
  race::Player::ResetState();
  race::RaceSoundHook::ResetState();
  race::RaceFeel::ResetState();
  BaseGame::Timer::ResetState();
  BaseGame::UIHandlerBase::ResetState();
  BaseGame::UiHandler::ResetState();
  SoundManager::ResetState();
  RatePopHandler::ResetState();
  PageAds::ResetState();
  AdManager::ResetState();
  AdNetworkController::ResetState();
  GoogleAdMobController::ResetState();
  ServiceOverlay::ResetState();
  QorBridge::ResetState();
  QorSettings::ResetState();
  QorGames::ResetState();
  QorInHouseAds::ResetState();
  QorUI::ResetState();
  QorShare::ResetState();
  ImageLoader::ResetState();
  ServiceSettings::ResetState();
  CharacterUnlocks::ResetState();
  race::FishesHandler::ResetState();
  UpgradeHandler::ResetState();
  CoinPayout::ResetState();
}

}  // namespace test
