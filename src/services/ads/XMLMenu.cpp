#include "services/ads/XMLMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/ads/AdManager.h"
#include "ui/CoinPayout.h"

void XMLMenu::OnStart() {
  // Rewards a run ended before they were paid (their coins were still flying).
  CoinPayout::PayLeftovers();
  if (AdManager* ads = AdManager::Instance()) {
    ads->StartRoutine("LoadGame", ads->LoadGame());
    return;
  }
  // Without the facade nothing would ever leave the start scene.
  eng::Log::Error("XMLMenu: no AdManager, loading the menu directly");
  eng::Engine::Current().LoadScene(1);
}
