// Plays the game from its start scene in a window with adverts started on the sandbox network
// and saves a picture of an advert (or of what a missing one leaves). Usage:
//   SDL_VIDEODRIVER=offscreen ad_shot MODE out.png [--ads SETTINGS] [--after S]
// MODE: interstitial, rewarded, toast (a rewarded request with nothing loaded), appopen (the
// launch advert), banner. The advert is asked for 10 s into the run, in the race; the picture
// is taken --after seconds later (default 1).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/EngineSetup.h"
#include "app/Loop.h"
#include "engine/core/Engine.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "platform/sandbox/SandboxAdNetwork.h"
#include "platform/sdl/DesktopLoop.h"
#include "scenes/Scenes.h"
#include "services/ads/AdManager.h"
#include "services/ads/QorBridge.h"
#include "services/publisher/QorSettings.h"

namespace {

constexpr double kAskAt = 10.0;

// What the run does once per frame: starts adverts, clears the launch advert out of the way
// unless it is the subject, and asks for the advert of `mode` at kAskAt.
struct Director {
  std::string mode;
  bool started = false, asked = false;

  void BeforeFrame() {
    if (!started) {
      QorSettings::basicSettings.adsVisibility = 1;
      QorSettings::GameSettingsFetchNotifies.Invoke("Success");
      started = true;
    }
    auto* net = platform::SandboxAdNetwork::Current();
    const double now = eng::Time::unscaledTime();
    if (mode != "appopen" && net && net->fullScreenShown() && !asked) {
      std::string ignored;
      net->Act("watch", ignored);
    }
    // A banner's first show request only loads it; asking again shows it once loaded.
    if (mode == "banner" && now >= kAskAt) QorBridge::ShowBanner();
    if (asked || now < kAskAt) return;
    asked = true;
    if (mode == "interstitial") QorBridge::ShowInterstitialAd();
    if (mode == "banner") QorBridge::ShowBanner();
    if (mode == "rewarded" || mode == "toast") {
      AdManager::rewardType = 1;
      if (AdManager* ads = AdManager::Instance()) ads->ShowRewarded();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: ad_shot MODE out.png [--ads SETTINGS] [--after S]\n");
    return 2;
  }
  Director director{argv[1]};
  app::RunOptions options;
  options.screenshot = argv[2];
  options.ads = director.mode == "toast" ? "fill=0" : "latency=0.5";
  double after = 1.0;
  for (int i = 3; i + 1 < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--ads") options.ads = argv[++i];
    if (a == "--after") after = std::atof(argv[++i]);
  }
  const auto data = std::filesystem::temp_directory_path() / "ad_shot_data";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  eng::Random::Seed(1);
  eng::Platform::SetDataFolder(data.string());
  eng::Prefs::Open(data.string());
  app::InstallPlatformServices(options);
  int status = 0;
  {
    eng::Engine engine;
    app::InstallEngineSystems(engine, options);
    scenes::RegisterAll(engine);
    engine.LoadSceneNow(engine.SceneNameAt(0));
    platform::DesktopOptions desktop;
    desktop.window.width = 540;
    desktop.window.height = 960;
    desktop.window.hidden = true;
    desktop.seconds = director.mode == "appopen" ? 4.5 : kAskAt + after;
    desktop.screenshot = options.screenshot;
    desktop.runFrame = [&](float dt) {
      director.BeforeFrame();
      app::RunFrame(engine, dt);
    };
    status = platform::RunDesktop(engine, desktop);
  }
  eng::Platform::Uninstall();
  eng::Prefs::Close();
  std::filesystem::remove_all(data);
  return status;
}
