/*
 * Holds the log's switches, sinks and listeners in one state object belonging to the current
 * EngineContext, and routes lines to them. Write passes a line on only while the log is active;
 * Emit then offers it to the console, the file and the listeners in that order. Failure calls Emit
 * directly, which is how it gets past the switch.
 */
#include "engine/core/Log.h"

#include <map>
#include <memory>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/core/EngineContext.h"

namespace eng {

namespace {
struct LogState {
  LogState() {
    console = std::make_shared<spdlog::logger>("console",
                                               std::make_shared<spdlog::sinks::stderr_sink_st>());
    console->set_pattern("[%l] %v");
    // Lets every level through, so that consoleLevel, tested in Emit, alone decides what is shown.
    console->set_level(spdlog::level::trace);
  }
  bool enabled = true;
  bool ignoreSwitch = false;
  bool consoleEnabled = true;
  LogLevel consoleLevel = LogLevel::Warning;
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  std::map<int, Log::Listener> listeners;
  int nextListener = 1;
};

LogState& State() { return EngineContext::Current().Get<LogState>(); }

spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    default:
      return spdlog::level::err;
  }
}
}  // namespace

bool Log::OpenFile(const std::string& path) {
  auto& s = State();
  if (path.empty()) {
    s.file.reset();
    return true;
  }
  try {
    // The `true` empties an existing file. If opening throws, the assignment never happens and any
    // earlier file logger stays in use.
    s.file = std::make_shared<spdlog::logger>(
        "file", std::make_shared<spdlog::sinks::basic_file_sink_st>(path, true));
    s.file->set_pattern("%l %v");
    s.file->set_level(spdlog::level::trace);
    // Flushes after each line, so the last lines before a crash reach the file.
    s.file->flush_on(spdlog::level::trace);
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    s.console->error("cannot open log file {}: {}", path, e.what());
    return false;
  }
}

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
void Log::SetConsoleEnabled(bool on) { State().consoleEnabled = on; }
void Log::SetEnabled(bool on) { State().enabled = on; }
bool Log::Enabled() { return State().enabled; }
void Log::SetIgnoreSwitch(bool on) { State().ignoreSwitch = on; }
bool Log::Active() {
  auto& s = State();
  return s.enabled || s.ignoreSwitch;
}

int Log::AddListener(Listener listener) {
  auto& s = State();
  // Ids count up from 1 and are not reused after removal.
  s.listeners[s.nextListener] = std::move(listener);
  return s.nextListener++;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }

void Log::Write(LogLevel level, std::string_view line) {
  if (Active()) Emit(level, line);
}

void Log::Emit(LogLevel level, std::string_view line) {
  auto& s = State();
  // The line goes in as an argument, so braces inside it are not parsed as a format.
  if (s.consoleEnabled && level >= s.consoleLevel) s.console->log(ToSpd(level), "{}", line);
  if (s.file) s.file->log(ToSpd(level), "{}", line);
  for (auto& [id, l] : s.listeners) l(level, line);
}

}  // namespace eng
