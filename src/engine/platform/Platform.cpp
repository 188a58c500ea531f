/*
 * Answers the static Platform calls from one state object held by the current engine context, so a
 * context must exist before any of them is used. Service calls go to the installed implementation,
 * or to a logging fallback when there is none. Addresses pass the scheme check in the base class
 * before an implementation gets to open them.
 */
#include "engine/platform.h"

#include "engine/core/EngineContext.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "engine/BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/platform/NotificationBook.h"
#include "engine/platform/Toasts.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

// Used until the program installs real services: logs each call and keeps notifications in
// memory, so engine code and tests without a platform still behave.
class FallbackServices : public PlatformServices {
 public:
  void Vibrate(int ms) override {
    Log::Info("vibrate {} ms", ms);
    RecordVibration(ms, false);
  }
  void Share(const std::string& subject, const std::string&) override {
    Log::Info("share \"{}\"", subject);
  }
  void RegisterNotificationChannel(const NotificationChannel& c) override {
    book_.RegisterChannel(c);
  }
  void DeleteNotificationChannel(const std::string& id) override { book_.DeleteChannel(id); }
  void ScheduleNotification(const LocalNotification& n) override { book_.Schedule(n); }
  void CancelNotification(int id) override { book_.Cancel(id); }
  std::vector<LocalNotification> ScheduledNotifications() const override {
    return book_.scheduled();
  }
  std::vector<NotificationChannel> NotificationChannels() const override {
    return book_.channels();
  }
  void HostMessage(const std::string& text) override { Log::Info("host message: {}", text); }
  void ShowToast(const std::string& text, float seconds) override { Toasts::Show(text, seconds); }

 protected:
  // The address is only logged, so the result is false even though it passed the scheme check.
  bool OpenAllowedURL(const std::string& url) override {
    Log::Info("open url {}", url);
    return false;
  }

 private:
  NotificationBook book_;
};

struct PlatformState {
  std::unique_ptr<PlatformServices> installed;
  FallbackServices fallback;
  std::string dataFolder;
  // This portrait size holds until SetScreenSize is first called.
  int width = 1080;
  int height = 1920;
  std::map<int, Platform::ShakeListener> shakeListeners;
  int nextShakeId = 1;
};

PlatformState& State() { return EngineContext::Current().Get<PlatformState>(); }

// The size check spares a lone root: "/" stays as it is, while "saves//" becomes "saves".
std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

}  // namespace

void PlatformServices::RecordVibration(int milliseconds, bool felt) {
  // Dropping the oldest first keeps the limit: with 64 records held, one goes and the new one
  // makes 64 again.
  if (vibrations_.size() >= kVibrationsKept) vibrations_.erase(vibrations_.begin());
  vibrations_.push_back({milliseconds, Time::frameCount(), felt});
}

bool IsAllowedURL(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  // Schemes are compared in lower case, so "HTTPS" passes. The lambda takes unsigned char because
  // tolower is undefined for negative values.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https" && scheme != "market") return false;
  // Refuses a bare scheme: "http:" has its colon at 4 and a size of 5, so nothing follows it.
  if (url.size() <= colon + 1) return false;
  // A space or control character has no place in an address and could split an argument.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 127; });
}

bool PlatformServices::OpenURL(const std::string& url) {
  if (!IsAllowedURL(url)) {
    Log::Warning("refused to open the address \"{}\": only http, https and market are allowed",
                 url);
    URLRefused(url);
    return false;
  }
  return OpenAllowedURL(url);
}

PlatformServices& Platform::Get() {
  auto& s = State();
  return s.installed ? *s.installed : s.fallback;
}

PlatformServices& Platform::Install(std::unique_ptr<PlatformServices> services) {
  // The previous services are destroyed here, so a reference taken from an earlier Get must not be
  // used afterwards. Installing null leaves the fallback in charge.
  State().installed = std::move(services);
  return Get();
}

void Platform::Uninstall() { State().installed.reset(); }

std::string Platform::PackageId() { return "com.podiumdash.game"; }
std::string Platform::ProductName() { return "Podium Dash"; }
std::string Platform::Version() { return build::kVersion; }

const std::string& Platform::DataFolder() {
  auto& s = State();
  // The first call without a chosen folder settles on the per-user one and creates it, so even a
  // plain read can touch the disk.
  if (s.dataFolder.empty()) SetDataFolder(DefaultDataFolder());
  return s.dataFolder;
}

const std::string& Platform::DataFolderIfSet() { return State().dataFolder; }

void Platform::SetDataFolder(const std::string& path) {
  if (path.empty()) {
    State().dataFolder.clear();
    return;
  }
  // The error code overload reports failure without throwing. A failure is only logged and the
  // path is still stored, so the folder may not exist when it is later used.
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) Log::Error("cannot create the data folder {}: {}", path, ec.message());
  State().dataFolder = WithoutTrailingSeparator(path);
}

std::string Platform::DefaultDataFolder() {
  if (char* pref = SDL_GetPrefPath("podiumdash", "podium-dash")) {
    std::string path = pref;
    // SDL allocated this buffer, so SDL must free it, after the copy into the string.
    SDL_free(pref);
    return WithoutTrailingSeparator(path);
  }
  Log::Warning("no per-user data folder available; using ./podium-dash-data");
  return "podium-dash-data";
}

int Platform::ScreenWidth() { return State().width; }
int Platform::ScreenHeight() { return State().height; }
ScreenOrientation Platform::Orientation() {
  // A square screen counts as portrait.
  return State().width > State().height ? ScreenOrientation::Landscape
                                        : ScreenOrientation::Portrait;
}

void Platform::SetScreenSize(int width, int height) {
  // Sizes of zero or less become 1, so a ratio of the two never divides by zero.
  State().width = std::max(1, width);
  State().height = std::max(1, height);
}

int Platform::AddShakeListener(ShakeListener listener) {
  auto& s = State();
  // Ids count up from 1 and are not reused after a removal, so a stale id cannot remove a newer
  // listener.
  s.shakeListeners[s.nextShakeId] = std::move(listener);
  return s.nextShakeId++;
}

void Platform::RemoveShakeListener(int id) { State().shakeListeners.erase(id); }

void Platform::RaiseShake(float seconds) {
  // Copy: a listener may remove itself.
  auto listeners = State().shakeListeners;
  // Since the copy is what runs, a listener removed during this loop is still called once more,
  // and one added during it waits for the next shake.
  for (auto& [id, fn] : listeners) fn(seconds);
}

}  // namespace eng
