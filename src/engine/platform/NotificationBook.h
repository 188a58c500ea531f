#pragma once
// The channels and scheduled local notifications of one app, with the replace-by-id rule and a
// JSON form for keeping them in a file. Shared by the headless and desktop services.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform.h"

namespace eng {

class NotificationBook {
 public:
  void RegisterChannel(const NotificationChannel& channel);
  /// Removes the channel and the notifications scheduled on it.
  void DeleteChannel(const std::string& id);
  bool HasChannel(const std::string& id) const;
  /// Adds or replaces (same id) a notification; kept sorted by fire time.
  void Schedule(const LocalNotification& n);
  /// Returns false when no notification had that id.
  bool Cancel(int id);
  /// Removes and returns the notifications due at `now` (Unix seconds), earliest first.
  std::vector<LocalNotification> TakeDue(std::int64_t now);

  const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
  const std::vector<NotificationChannel>& channels() const { return channels_; }

  nlohmann::json ToJson() const;
  /// Replaces the contents from JSON; returns false (and stays empty) on a malformed value.
  bool FromJson(const nlohmann::json& j);

 private:
  std::vector<NotificationChannel> channels_;
  std::vector<LocalNotification> scheduled_;
};

nlohmann::json ToJson(const LocalNotification& n);

}  // namespace eng
