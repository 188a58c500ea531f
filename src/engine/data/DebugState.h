#pragma once
// The state dump (driver "state", --state-out): the engine's own members plus named sections
// that game modules register, e.g. "pages", "buttons", "texts", "race". Layout in docs/driver.md.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class DebugState {
 public:
  using Section = std::function<nlohmann::json()>;
  /// Adds (or replaces) the section written under `section` in every dump.
  static void Register(std::string section, Section fn);
  static void Unregister(const std::string& section);
  static bool IsRegistered(const std::string& section);
  /// One section's current value (null when not registered).
  static nlohmann::json SectionValue(const std::string& section);
  /// The whole dump: "scene", "frame", "time", "unscaledTime", "timeScale", "prefs", "objects"
  /// and every registered section.
  static nlohmann::json Dump();
};

}  // namespace eng
