#pragma once
// Scripted input (--input FILE): JSON lines, each with a time "t" (clock seconds since start,
// which keep running while the time scale is 0) and one event: "tap", "key", "click", "focus"
// or "pause". The format is in docs/driver.md.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

class ScriptedInput {
 public:
  /// Reads a script; returns nothing and sets `error` (with the line number) when malformed.
  static std::optional<ScriptedInput> Load(const std::string& path, std::string& error);
  /// Parses script text (one JSON object per line; blank lines are skipped).
  static std::optional<ScriptedInput> Parse(const std::string& text, std::string& error);

  /// Queues the events due by `frameEndTime` (the clock reading at the end of the coming frame).
  void Feed(double frameEndTime);
  bool Finished() const { return next_ >= events_.size() && pendingKeyUps_.empty(); }

  static constexpr std::size_t kMaxFileBytes = 16u << 20;
  static constexpr std::size_t kMaxLineBytes = 64u << 10;
  static constexpr int kMaxDepth = 16;
  static constexpr double kMaxSeconds = 10'000'000;

 private:
  struct Event {
    double t = 0;
    nlohmann::json body;
    int line = 0;
  };
  void Apply(const Event& e);

  std::vector<Event> events_;
  std::size_t next_ = 0;
  std::vector<int> pendingKeyUps_;
};

}  // namespace app
