/*
 * Requests from the game turn into SDL calls, toasts and changes to a notification book. The book
 * is loaded once at construction, and the methods that change it call Persist, which writes the
 * file only when the text differs from written_. Update drives delivery by asking the book for due
 * entries and showing them as toasts. The two hooks replace the URL opener and the clock, so both
 * can be controlled from outside.
 */
#include "platform/sdl/DesktopServices.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Toasts.h"

namespace platform {

namespace fs = std::filesystem;

DesktopServices::DesktopServices(std::string dataFolder, Hooks hooks)
    : path_((fs::path(dataFolder) / kFileName).string()), hooks_(std::move(hooks)) {
  // SDL_OpenURL starts the desktop's opener directly (no shell), with the address as one argument.
  if (!hooks_.openUrl) hooks_.openUrl = [](const char* url) { return SDL_OpenURL(url); };
  if (!hooks_.now)
    hooks_.now = [] {
      return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count());
    };
  Load();
}

// The controller is closed before its subsystem shuts down, and the subsystem is released only if
// this object started it.
DesktopServices::~DesktopServices() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (controllerInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// --- vibration ---------------------------------------------------------------------------------

SDL_GameController* DesktopServices::Controller() {
  // Started on the first vibration rather than at construction; if it fails, the flag stays false
  // and the next call tries again.
  if (!controllerInit_) {
    controllerInit_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllerInit_) return nullptr;
  }
  // An unplugged pad is closed here, so the loop below can pick a replacement in the same call.
  // The loop stops at the first controller that really opens; while the current pad stays attached
  // it does not run at all.
  if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  for (int i = 0; !controller_ && i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  return controller_;
}

void DesktopServices::Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  // The camera shake takes seconds, so 250 ms becomes 0.25; it is raised whether or not a
  // controller can rumble.
  eng::Platform::RaiseShake(static_cast<float>(milliseconds) / 1000.0f);
  bool felt = false;
  if (SDL_GameController* pad = Controller())
    felt = SDL_GameControllerRumble(pad, 0x9000, 0xC000, static_cast<Uint32>(milliseconds)) == 0;
  // Without a rumble device the buzz is only recorded (the state dump lists it).
  RecordVibration(milliseconds, felt);
}

// --- addresses, share, messages ------------------------------------------------------------------

bool DesktopServices::OpenAllowedURL(const std::string& url) {
  // A desktop has no store app: a store address opens the store's web page of the same app.
  static constexpr std::string_view kStoreApp = "market://details?";
  std::string address = url;
  // Only the prefix is swapped: what follows the question mark, such as the id parameter, is
  // carried over unchanged. Other addresses pass through as they are.
  if (address.compare(0, kStoreApp.size(), kStoreApp) == 0)
    address = std::string(kStoreWebDetails) + address.substr(kStoreApp.size());
  if (hooks_.openUrl(address.c_str()) == 0) return true;
  eng::Log::Warning("could not open {}: {}", address, SDL_GetError());
  return false;
}

void DesktopServices::Share(const std::string& subject, const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    eng::Log::Warning("share \"{}\": clipboard unavailable: {}", subject, SDL_GetError());
    // With no clipboard the text itself is shown, a second longer than the usual confirmation, so
    // the player can still read it.
    ShowToast(text, 3.0f);
    return;
  }
  ShowToast(kShareToast, 2.0f);
}

void DesktopServices::HostMessage(const std::string& text) {
  eng::Log::Info("host message: {}", text);
  ShowToast(text, 2.0f);
}

void DesktopServices::ShowToast(const std::string& text, float seconds) {
  eng::Log::Info("toast: {}", text);
  eng::Toasts::Show(text, seconds);
}

// --- notifications
// --------------------------------------------------------------------------------

void DesktopServices::Load() {
  // The error_code overload reports trouble without throwing; a missing file is the normal first
  // start and leaves the book empty.
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  std::ifstream in(path_);
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !book_.FromJson(j))
    eng::Log::Error("notification file {} is damaged; starting with no notifications", path_);
  else
    written_ = book_.ToJson().dump(1);
}

void DesktopServices::Persist() const {
  // The game registers its channels on every start: the same book is not written again.
  std::string text = book_.ToJson().dump(1);
  if (text == written_) return;
  // Write a sibling file and rename it over the old one, so a crash leaves one or the other.
  const std::string tmp = path_ + ".tmp";
  {
    // The inner scope closes the stream before the rename, so buffered text is flushed to the
    // sibling file first.
    std::ofstream out(tmp, std::ios::trunc);
    out << text;
    if (!out) {
      eng::Log::Error("cannot write the notification file {}", tmp);
      return;
    }
  }
  std::error_code ec;
  fs::rename(tmp, path_, ec);
  if (ec) {
    eng::Log::Error("cannot replace the notification file {}: {}", path_, ec.message());
    return;
  }
  // Updated only after the rename succeeds. After a failure it keeps the old text, so the next
  // Persist sees a difference and tries again.
  written_ = std::move(text);
}

void DesktopServices::RegisterNotificationChannel(const eng::NotificationChannel& channel) {
  book_.RegisterChannel(channel);
  Persist();
}

void DesktopServices::DeleteNotificationChannel(const std::string& id) {
  book_.DeleteChannel(id);
  Persist();
}

void DesktopServices::ScheduleNotification(const eng::LocalNotification& n) {
  // Channels have to be registered first: a notification for an unknown channel is logged and
  // dropped, not kept for later.
  if (!book_.HasChannel(n.channel)) {
    eng::Log::Warning("notification {} not scheduled: channel \"{}\" is not registered", n.id,
                      n.channel);
    return;
  }
  book_.Schedule(n);
  Persist();
}

void DesktopServices::CancelNotification(int id) {
  // The file is touched only when the book reports that it cancelled something.
  if (book_.Cancel(id)) Persist();
}

std::vector<eng::LocalNotification> DesktopServices::ScheduledNotifications() const {
  return book_.scheduled();
}

std::vector<eng::NotificationChannel> DesktopServices::NotificationChannels() const {
  return book_.channels();
}

void DesktopServices::ShowDue() {
  const auto due = book_.TakeDue(hooks_.now());
  if (due.empty()) return;
  for (const auto& n : due) ShowToast(n.title.empty() ? n.text : n.title + ": " + n.text, 4.0f);
  Persist();
}

void DesktopServices::Update(float realSeconds) {
  sinceCheck_ += realSeconds;
  if (sinceCheck_ < 1.0f) return;
  // Reset to zero rather than reduced by one, so the excess is dropped: two frames of 0.6 s reach
  // 1.2, trigger one check and start again from 0. Checks are thus at least a second apart, and a
  // long frame does not cause several in a row.
  sinceCheck_ = 0;
  ShowDue();
}

}  // namespace platform
