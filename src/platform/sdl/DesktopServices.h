#pragma once
// Platform services of the desktop build: addresses open in the system browser (SDL_OpenURL),
// sharing copies the text to the clipboard, vibration shakes the camera and rumbles a game
// controller, and notifications are kept in <data folder>/notifications.json and shown as
// toasts when due while the game runs.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform.h"
#include "engine/platform/NotificationBook.h"

namespace platform {

class DesktopServices : public eng::PlatformServices {
 public:
  struct Hooks {
    /// Opens an allowed address; returns 0 on success (SDL_OpenURL by default).
    std::function<int(const char*)> openUrl;
    /// Wall-clock Unix seconds (the system clock by default).
    std::function<std::int64_t()> now;
  };
  /// Keeps notifications in `dataFolder`/notifications.json.
  explicit DesktopServices(std::string dataFolder, Hooks hooks = {});
  ~DesktopServices() override;

  void Vibrate(int milliseconds) override;
  void Share(const std::string& subject, const std::string& text) override;
  void RegisterNotificationChannel(const eng::NotificationChannel& channel) override;
  void DeleteNotificationChannel(const std::string& id) override;
  void ScheduleNotification(const eng::LocalNotification& n) override;
  void CancelNotification(int id) override;
  std::vector<eng::LocalNotification> ScheduledNotifications() const override;
  std::vector<eng::NotificationChannel> NotificationChannels() const override;
  void HostMessage(const std::string& text) override;
  void ShowToast(const std::string& text, float seconds) override;
  /// Shows the notifications that have come due (checked about once a second).
  void Update(float realSeconds) override;

  static constexpr const char* kFileName = "notifications.json";
  static constexpr const char* kShareToast = "Copied to the clipboard";
  /// Where a store-app address ("market://details?id=...") opens on the desktop.
  static constexpr const char* kStoreWebDetails = "https://play.google.com/store/apps/details?";

 protected:
  bool OpenAllowedURL(const std::string& url) override;

 private:
  void Load();
  void Persist() const;
  void ShowDue();
  SDL_GameController* Controller();

  std::string path_;
  Hooks hooks_;
  eng::NotificationBook book_;
  mutable std::string written_;  // the book as the file holds it
  float sinceCheck_ = 1.0f;      // check at the first frame
  SDL_GameController* controller_ = nullptr;
  bool controllerInit_ = false;
};

}  // namespace platform
