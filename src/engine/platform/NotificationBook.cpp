/*
 * Keeps channels in the order they were registered and notifications sorted by fire time, and
 * turns both into JSON and back. Schedule is the one place that inserts a notification, and its
 * sort order lets TakeDue cut the due ones off the front. Loading goes through the same insertion
 * methods as live calls, so stored data ends up sorted and free of repeated ids too.
 */
#include "engine/platform/NotificationBook.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace eng {

// The field names double as the JSON keys, so renaming one orphans its stored value. A missing key
// takes the struct's default, such as importance 3, but a value of the wrong type throws.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(NotificationChannel, id, name, description,
                                                importance, bypassDoNotDisturb, showBadge, lights,
                                                vibration, lockScreenVisibility)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LocalNotification, id, channel, title, text,
                                                fireTime)

void NotificationBook::RegisterChannel(const NotificationChannel& channel) {
  auto it =
      std::find_if(channels_.begin(), channels_.end(), [&](auto& c) { return c.id == channel.id; });
  if (it != channels_.end())
    *it = channel;
  else
    channels_.push_back(channel);
}

void NotificationBook::DeleteChannel(const std::string& id) {
  std::erase_if(channels_, [&](auto& c) { return c.id == id; });
  std::erase_if(scheduled_, [&](auto& n) { return n.channel == id; });
}

bool NotificationBook::HasChannel(const std::string& id) const {
  return std::any_of(channels_.begin(), channels_.end(), [&](auto& c) { return c.id == id; });
}

void NotificationBook::Schedule(const LocalNotification& n) {
  Cancel(n.id);
  // Equal times keep their scheduling order: with 10, 20, 20 queued, a new 20 goes last.
  auto pos = std::upper_bound(scheduled_.begin(), scheduled_.end(), n,
                              [](auto& a, auto& b) { return a.fireTime < b.fireTime; });
  scheduled_.insert(pos, n);
}

bool NotificationBook::Cancel(int id) {
  return std::erase_if(scheduled_, [id](auto& n) { return n.id == id; }) > 0;
}

std::vector<LocalNotification> NotificationBook::TakeDue(std::int64_t now) {
  // A fire time equal to now is due: from 5, 10 and 15 at now 10, the first two are taken.
  auto end = std::find_if(scheduled_.begin(), scheduled_.end(),
                          [now](auto& n) { return n.fireTime > now; });
  std::vector<LocalNotification> due(scheduled_.begin(), end);
  scheduled_.erase(scheduled_.begin(), end);
  return due;
}

nlohmann::json NotificationBook::ToJson() const {
  return {{"channels", channels_}, {"scheduled", scheduled_}};
}

bool NotificationBook::FromJson(const nlohmann::json& j) {
  NotificationBook fresh;
  try {
    for (auto& c : j.at("channels")) fresh.RegisterChannel(c.get<NotificationChannel>());
    for (auto& n : j.at("scheduled")) fresh.Schedule(n.get<LocalNotification>());
  } catch (const nlohmann::json::exception&) {
    *this = NotificationBook{};
    return false;
  }
  *this = std::move(fresh);
  return true;
}

nlohmann::json ToJson(const LocalNotification& n) { return n; }

}  // namespace eng
