#pragma once
// NotificationManager: schedules the game's reminder notifications every time it is created, on
// the channel "channel_id", under the ids 1, 2, 3, ... in array order (each launch replaces the
// last launch's reminders, so they count from the latest launch).

#include <string>
#include <vector>

#include "engine/core/Component.h"

struct Notification {
  std::string Message;
  /// Hours from now.
  int Delay = 0;
};

class NotificationManager : public eng::ComponentT<NotificationManager> {
 public:
  std::string _gameName;
  std::vector<Notification> _notifications;

  void OnCreate() override { Notifcations(); }
  /// Registers the channel (once: re-creating it would wipe the player's channel settings) and
  /// schedules every notification.
  void Notifcations();
  void SendNotification(const std::string& channelId, int id, const std::string& title,
                        const std::string& text, int delay);

  static constexpr const char* kChannelId = "channel_id";
};
