/*
 * Serves platform requests without a device: each one is appended to an in-memory log stamped with
 * the current frame, then given whatever effect can be kept in the process. Channels and
 * notifications go into a book that the query methods read back, and toasts are passed to the
 * engine's toast display. Recording comes first, so the log also holds requests that had no
 * further effect.
 */
#include "platform/headless/HeadlessPlatform.h"

#include "engine/core/Log.h"
#include "engine/platform/Toasts.h"
#include "engine/time/Time.h"

namespace platform {

void HeadlessPlatform::Record(std::string name, nlohmann::json args) {
  calls_.push_back({std::move(name), std::move(args), eng::Time::frameCount()});
}

void HeadlessPlatform::Vibrate(int milliseconds) {
  Record("vibrate", {{"ms", milliseconds}});
  RecordVibration(milliseconds, false);
}

// Nothing is opened; the call is only logged and reported as successful. It shares the name
// "openURL" with URLRefused, so tell them apart by the "allowed" argument.
bool HeadlessPlatform::OpenAllowedURL(const std::string& url) {
  Record("openURL", {{"url", url}, {"allowed", true}});
  return true;
}

void HeadlessPlatform::URLRefused(const std::string& url) {
  Record("openURL", {{"url", url}, {"allowed", false}});
}

void HeadlessPlatform::Share(const std::string& subject, const std::string& text) {
  Record("share", {{"subject", subject}, {"text", text}});
}

void HeadlessPlatform::RegisterNotificationChannel(const eng::NotificationChannel& c) {
  Record("registerChannel", {{"id", c.id}, {"name", c.name}, {"importance", c.importance}});
  book_.RegisterChannel(c);
}

void HeadlessPlatform::DeleteNotificationChannel(const std::string& id) {
  Record("deleteChannel", {{"id", id}});
  book_.DeleteChannel(id);
}

void HeadlessPlatform::ScheduleNotification(const eng::LocalNotification& n) {
  Record("scheduleNotification", eng::ToJson(n));
  // The channel must be registered beforehand. Otherwise the request stays in the call log but
  // never reaches the book, so ScheduledNotifications will not list it.
  if (!book_.HasChannel(n.channel)) {
    eng::Log::Warning("notification {} not scheduled: channel \"{}\" is not registered", n.id,
                      n.channel);
    return;
  }
  book_.Schedule(n);
}

void HeadlessPlatform::CancelNotification(int id) {
  Record("cancelNotification", {{"id", id}});
  book_.Cancel(id);
}

std::vector<eng::LocalNotification> HeadlessPlatform::ScheduledNotifications() const {
  return book_.scheduled();
}

std::vector<eng::NotificationChannel> HeadlessPlatform::NotificationChannels() const {
  return book_.channels();
}

void HeadlessPlatform::HostMessage(const std::string& text) {
  Record("hostMessage", {{"text", text}});
}

void HeadlessPlatform::ShowToast(const std::string& text, float seconds) {
  Record("toast", {{"text", text}, {"seconds", seconds}});
  eng::Toasts::Show(text, seconds);
}

// Returns copies, which stay valid after ClearCalls or further recording.
std::vector<ServiceCall> HeadlessPlatform::CallsNamed(const std::string& name) const {
  std::vector<ServiceCall> out;
  for (auto& c : calls_)
    if (c.name == name) out.push_back(c);
  return out;
}

nlohmann::json HeadlessPlatform::CallsJson() const {
  nlohmann::json arr = nlohmann::json::array();
  for (auto& c : calls_) arr.push_back({{"name", c.name}, {"args", c.args}, {"frame", c.frame}});
  return arr;
}

HeadlessPlatform* HeadlessPlatform::Current() {
  // The pointer form of dynamic_cast yields nullptr when other services are installed, so callers
  // must check the result.
  return dynamic_cast<HeadlessPlatform*>(&eng::Platform::Get());
}

}  // namespace platform
