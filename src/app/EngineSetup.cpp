/*
 * Chooses the services and systems of a run from its options, with one split throughout: headless
 * and driven runs get a recording platform, a null audio backend, no renderer and repeatable
 * adverts, while windowed runs get the desktop versions. It also registers the sections of the
 * state dump that describe the platform, adverts and vibrations.
 */
#include "app/EngineSetup.h"

#include "app/AdsState.h"

#include <cstdlib>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DebugState.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform.h"
#include "engine/platform/NotificationBook.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/Toasts.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sandbox/SandboxAdNetwork.h"
#include "platform/sdl/DesktopServices.h"

namespace app {

namespace {

// Driver mode counts as headless even when --headless is not given, so code here must ask this
// function and not read `o.headless` alone.
bool Headless(const RunOptions& o) { return o.headless || o.drive; }

nlohmann::json PlatformState() {
  nlohmann::json toasts = nlohmann::json::array();
  for (const eng::Toast& t : eng::Toasts::All())
    toasts.push_back({{"text", t.text}, {"timeLeft", t.timeLeft}});
  nlohmann::json notifications = nlohmann::json::array();
  for (const auto& n : eng::Platform::Get().ScheduledNotifications())
    notifications.push_back(eng::ToJson(n));
  nlohmann::json j = {{"toasts", toasts},
                      {"notifications", notifications},
                      {"screen", {eng::Platform::ScreenWidth(), eng::Platform::ScreenHeight()}}};
  // The "calls" entry exists only while a headless platform is current, so readers of the dump
  // must expect it to be absent.
  if (auto* headless = platform::HeadlessPlatform::Current()) j["calls"] = headless->CallsJson();
  return j;
}

nlohmann::json VibrationsState() {
  nlohmann::json list = nlohmann::json::array();
  for (const eng::VibrationRecord& v : eng::Platform::Get().Vibrations())
    list.push_back({{"ms", v.milliseconds}, {"frame", v.frame}, {"felt", v.felt}});
  return list;
}

// The sandbox network's settings: --ads, else PD_ADS, else the defaults. Headless and driven runs
// get no adverts unless asked for, so flows stay the same whatever the network would do.
platform::SandboxAdConfig SandboxAds(const RunOptions& o) {
  std::string text = o.ads;
  // An empty PD_ADS ends up the same as an unset one.
  if (text.empty())
    if (const char* env = std::getenv("PD_ADS")) text = env;
  platform::SandboxAdConfig config;
  if (text.empty()) {
    // Only the default is changed. Once any settings text is given, a headless run uses what that
    // text parses to.
    if (Headless(o)) config.fill = 0;
    return config;
  }
  std::string error;
  // Text from --ads was already checked while parsing the command line, so the fallback below
  // matters for PD_ADS, which nothing has checked before this point.
  if (auto parsed = platform::SandboxAdConfig::Parse(text, error)) return *parsed;
  eng::Log::Warning("ads settings \"{}\": {}; the defaults are used", text, error);
  return config;
}

}  // namespace

void InstallPlatformServices(const RunOptions& options) {
  if (Headless(options))
    eng::Platform::Install(std::make_unique<platform::HeadlessPlatform>());
  else
    eng::Platform::Install(
        std::make_unique<platform::DesktopServices>(eng::Platform::DataFolder()));
}

void InstallEngineSystems(eng::Engine& engine, const RunOptions& options) {
  engine.AddSystem<eng::InputSystem>();
  engine.AddSystem<eng::PlatformSystem>();
  engine.AddSystem<eng::PhysicsSystem>();
  engine.AddSystem<eng::AnimatorSystem>();
  engine.AddSystem<eng::TweenSystem>();
  engine.AddSystem<eng::ui::UiSystem>();
  eng::AudioSettings audio;
  if (Headless(options)) audio.backend = eng::AudioBackendKind::Null;
  // The window opens the device once its first frame is up (see RunWindowed).
  audio.openLater = true;
  engine.AddSystem<eng::AudioSystem>(audio);
  // Headless runs draw nothing; the window attaches its GL renderer to this system.
  if (!Headless(options)) engine.AddSystem<eng::RenderSystem>();
  engine.SetRendering(!Headless(options));
  // A given --seed always wins. Without one, headless and driven runs use 0, so two runs start the
  // ad network from the same seed, and a windowed run takes a fresh random one.
  const std::uint64_t adSeed = options.seed        ? *options.seed
                               : Headless(options) ? 0
                                                   : std::random_device{}();
  engine.AddSystem<platform::SandboxAdNetwork>(SandboxAds(options), adSeed);
  eng::DebugState::Register("platform", PlatformState);
  RegisterAdsState();
  eng::DebugState::Register("vibrations", VibrationsState);
}

}  // namespace app
