#pragma once
// Platform services without a device: every call is recorded (name, arguments, frame) so tests
// and the state dump can see what the game asked for. Notifications are kept in memory.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform.h"
#include "engine/platform/NotificationBook.h"

namespace platform {

struct ServiceCall {
  std::string name;  // "vibrate", "openURL", "share", "registerChannel", "deleteChannel",
                     // "scheduleNotification", "cancelNotification", "hostMessage", "toast"
  nlohmann::json args;
  std::uint64_t frame = 0;
};

class HeadlessPlatform : public eng::PlatformServices {
 public:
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

  const std::vector<ServiceCall>& Calls() const { return calls_; }
  /// The recorded calls with this name, oldest first.
  std::vector<ServiceCall> CallsNamed(const std::string& name) const;
  void ClearCalls() { calls_.clear(); }
  /// The calls as a JSON array of {"name", "args", "frame"}.
  nlohmann::json CallsJson() const;

  /// The installed services as a HeadlessPlatform, or nullptr.
  static HeadlessPlatform* Current();

 protected:
  bool OpenAllowedURL(const std::string& url) override;
  void URLRefused(const std::string& url) override;

 private:
  void Record(std::string name, nlohmann::json args);

  std::vector<ServiceCall> calls_;
  eng::NotificationBook book_;
};

}  // namespace platform
