/*
 * Makes sure the notification channel exists, then hands one scheduled notification per array
 * entry to the platform. Notifcations registers the channel before it calls SendNotification,
 * which refers to the channel by id only.
 */
#include "services/publisher/NotificationManager.h"

#include <ctime>

#include "engine/platform.h"

void NotificationManager::Notifcations() {
  eng::PlatformServices& platform = eng::Platform::Get();
  bool known = false;
  for (const auto& c : platform.NotificationChannels()) known = known || c.id == kChannelId;
  if (!known) {
    eng::NotificationChannel channel;
    channel.id = kChannelId;
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    channel.importance = 4;
    channel.lockScreenVisibility = 0;
    platform.RegisterNotificationChannel(channel);
  }
  // Ids follow array positions, so reordering the entries changes which pending reminder each one
  // replaces.
  for (std::size_t i = 0; i < _notifications.size(); ++i)
    SendNotification(kChannelId, static_cast<int>(i) + 1, _gameName, _notifications[i].Message,
                     _notifications[i].Delay);
}

void NotificationManager::SendNotification(const std::string& channelId, int id,
                                           const std::string& title, const std::string& text,
                                           int delay) {
  eng::LocalNotification n;
  n.id = id;
  n.channel = channelId;
  n.title = title;
  n.text = text;
  // The delay is widened to 64 bits before the multiplication, so a large one cannot overflow int;
  // 24 hours adds 86400 seconds.
  n.fireTime = static_cast<std::int64_t>(std::time(nullptr)) + std::int64_t{delay} * 3600;
  eng::Platform::Get().ScheduleNotification(n);
}
