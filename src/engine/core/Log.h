#pragma once
// The engine log over spdlog: info, warning and error lines, a global switch that silences it
// all, an optional file (--log FILE) and listeners that tests use to read the lines.

#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  /// Writes every line that is not switched off to this file as well (empty: none).
  static bool OpenFile(const std::string& path);
  /// Lines at or above this level also go to standard error (default: warnings and errors).
  static void SetConsoleLevel(LogLevel level);
  static void SetConsoleEnabled(bool on);
  /// The global switch: while off, no line is written anywhere.
  static void SetEnabled(bool on);
  static bool Enabled();
  /// Keeps every line written even while the global switch is off (tests and --log-all).
  static void SetIgnoreSwitch(bool on);

  using Listener = std::function<void(LogLevel, std::string_view)>;
  /// Registers a listener and returns its id; lines reach it only while the log is on (and
  /// failures always).
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  static void Write(LogLevel level, std::string_view line);

  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) {
    if (Active()) Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warning(fmt::format_string<A...> f, A&&... a) {
    if (Active()) Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
  }
  /// An engine failure the player may feel (a refused save, a damaged file): written at error
  /// level whatever the switch says, which silences the game's diagnostics only.
  template <class... A>
  static void Failure(fmt::format_string<A...> f, A&&... a) {
    Emit(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) {
    if (Active()) Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
  }

 private:
  static bool Active();
  static void Emit(LogLevel level, std::string_view line);
};

}  // namespace eng
