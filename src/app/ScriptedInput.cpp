/*
 * Turns a text script into timed input for the running game. Load reads the file and hands it to
 * Parse, which checks each line in full, gives up at the first bad one and keeps the events sorted
 * by time. Feed then walks that list once with a cursor as the clock advances, and Apply queues
 * what is due with the input system or the engine. Feed belongs in every frame, because a key
 * pressed in one call is released in the next.
 */
#include "app/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/InputActions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/BoundedRead.h"
#include "engine/data/JsonLimits.h"
#include "engine/input/Input.h"

namespace app {

namespace {

constexpr const char* kEventNames[] = {"tap", "key", "click", "focus", "pause"};

bool IsFiniteNumber(const nlohmann::json& v) {
  return v.is_number() && std::isfinite(v.get<double>());
}

std::string CheckClick(const nlohmann::json& c) {
  if (c.is_string()) return {};
  // An object holding both fields passes here; Apply then goes by the name and ignores the label.
  if (!c.is_object() || (!c.contains("name") && !c.contains("label")))
    return "\"click\" must be a name or {\"name\"} / {\"label\"}";
  for (const char* field : {"name", "label"})
    if (c.contains(field) && !c[field].is_string())
      return std::string("\"click\" ") + field + " must be a string";
  return {};
}

/// Checks one event object whole, so applying it later never meets a value of the wrong type;
/// returns an error text or empty.
std::string Check(const nlohmann::json& j) {
  if (!j.is_object()) return "each line must be a JSON object";
  if (!j.contains("t") || !IsFiniteNumber(j["t"]) || j["t"].get<double>() < 0)
    return "\"t\" must be a number of seconds >= 0";
  if (j["t"].get<double>() > ScriptedInput::kMaxSeconds)
    return "\"t\" must be at most 10000000 seconds";
  int events = 0;
  // contains() adds 1 for each name present, so a line with both tap and key counts 2 and is
  // refused, as is one with none.
  for (const char* n : kEventNames) events += j.contains(n);
  if (events != 1) return "each line needs exactly one of tap, key, click, focus, pause";
  if (j.contains("tap") && !(j["tap"].is_array() && j["tap"].size() == 2 &&
                             IsFiniteNumber(j["tap"][0]) && IsFiniteNumber(j["tap"][1])))
    return "\"tap\" must be [x, y]";
  if (j.contains("units") &&
      !(j["units"].is_string() && (j["units"] == "px" || j["units"] == "frac")))
    return "\"units\" must be \"px\" or \"frac\"";
  if (j.contains("key") &&
      (!j["key"].is_string() || eng::KeyFromName(j["key"].get<std::string>()) == eng::Key::None))
    return "unknown key";
  if (j.contains("click"))
    if (std::string problem = CheckClick(j["click"]); !problem.empty()) return problem;
  for (const char* flag : {"focus", "pause"})
    if (j.contains(flag) && !j[flag].is_boolean()) return std::string(flag) + " must be a bool";
  return {};
}

}  // namespace

std::optional<ScriptedInput> ScriptedInput::Load(const std::string& path, std::string& error) {
  // Only a regular file of bounded size: a device or a pipe would be read without end.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(status)) {
    error = "not a regular file";
    return std::nullopt;
  }
  // file_size runs first and fills ec, so a failed size query is refused along with a file that is
  // too big.
  if (std::filesystem::file_size(path, ec) > kMaxFileBytes || ec) {
    error = "the script must be at most 16 MB";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  // One byte more than the limit is asked for, so a file that grew after the size check still
  // shows as too long: 16777217 bytes against 16777216.
  const std::string text = eng::ReadAtMost(in, kMaxFileBytes + 1);
  if (text.size() > kMaxFileBytes) {
    error = "the script must be at most 16 MB";
    return std::nullopt;
  }
  return Parse(text, error);
}

std::optional<ScriptedInput> ScriptedInput::Parse(const std::string& text, std::string& error) {
  ScriptedInput script;
  std::istringstream lines(text);
  std::string line;
  for (int n = 1; std::getline(lines, line); ++n) {
    // Blank lines still advance n, so the number in an error matches the file.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::string problem;
    nlohmann::json j;
    if (line.size() > kMaxLineBytes)
      problem = "a line may be at most 64 KB";
    else if (!eng::JsonDepthWithin(line, kMaxDepth))
      problem = "a line may nest at most 16 deep";
    else
      j = nlohmann::json::parse(line, nullptr, false);
    if (problem.empty()) problem = j.is_discarded() ? "not valid JSON" : Check(j);
    if (!problem.empty()) {
      error = "line " + std::to_string(n) + ": " + problem;
      return std::nullopt;
    }
    // Braces evaluate left to right, so the time is read before j is moved from.
    script.events_.push_back({j["t"].get<double>(), std::move(j), n});
  }
  // Feed stops at the first event not yet due, so the list must be in time order; a stable sort
  // keeps events of equal time in script order.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& a, const Event& b) { return a.t < b.t; });
  return script;
}

void ScriptedInput::Feed(double frameEndTime) {
  // Keys pressed by the last frame are released in this one.
  for (int k : pendingKeyUps_) eng::Input::QueueKey(static_cast<eng::Key>(k), false);
  // Cleared before Apply, which adds the keys pressed now for the next call. The 1e-6 lets an
  // event at 0.5 run in a frame whose end was summed to 0.4999999.
  pendingKeyUps_.clear();
  while (next_ < events_.size() && events_[next_].t <= frameEndTime + 1e-6) Apply(events_[next_++]);
}

void ScriptedInput::Apply(const Event& e) {
  const nlohmann::json& j = e.body;
  std::string error;
  if (j.contains("tap")) {
    const std::string units = j.value("units", "");
    if (auto p = ResolvePoint(j["tap"][0], j["tap"][1], units, error)) QueueTapAt(*p);
  } else if (j.contains("key")) {
    const eng::Key key = eng::KeyFromName(j["key"].get<std::string>());
    eng::Input::QueueKey(key, true);
    pendingKeyUps_.push_back(static_cast<int>(key));
  } else if (j.contains("click")) {
    const auto& c = j["click"];
    std::optional<ScreenPoint> p;
    if (c.is_string()) {
      const std::string s = c.get<std::string>();
      std::string byLabel;
      p = FindButton(&s, nullptr, error);
      if (!p) p = FindButton(nullptr, &s, byLabel);
    } else {
      const std::string name = c.value("name", ""), label = c.value("label", "");
      p = FindButton(c.contains("name") ? &name : nullptr, c.contains("name") ? nullptr : &label,
                     error);
    }
    if (p) QueueTapAt(*p);
  } else if (j.contains("focus")) {
    eng::Engine::Current().QueueFocus(j["focus"].get<bool>());
  } else if (j.contains("pause")) {
    eng::Engine::Current().QueuePause(j["pause"].get<bool>());
  }
  // An event that cannot find its target is dropped with a warning, and the script goes on.
  if (!error.empty()) eng::Log::Warning("input line {} skipped: {}", e.line, error);
}

}  // namespace app
