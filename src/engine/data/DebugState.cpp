/*
 * Builds a JSON snapshot of the running engine for tools outside it. Game modules hand in
 * callbacks by name, which are kept in the current engine context, so each context has its own
 * set. A dump writes the engine's values first and then runs every callback, while a single
 * section can also be evaluated alone.
 */
#include "engine/data/DebugState.h"

#include "engine/core/EngineContext.h"

#include <map>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

struct DebugSections {
  std::map<std::string, DebugState::Section> sections;
};
std::map<std::string, DebugState::Section>& Sections() {
  return EngineContext::Current().Get<DebugSections>().sections;
}

// Keys each preference by name and stores its type beside its value, because JSON alone would not
// tell an int from a float that happens to be whole.
nlohmann::json PrefsJson() {
  nlohmann::json prefs = nlohmann::json::object();
  for (const Prefs::Entry& e : Prefs::AllEntries()) {
    switch (e.type) {
      case Prefs::Entry::Int:
        prefs[e.key] = {{"type", "int"}, {"value", e.i}};
        break;
      case Prefs::Entry::Float:
        // The shortest text that reads back as the same float: 0.1f shows as 0.1.
        prefs[e.key] = {{"type", "float"}, {"value", std::stod(fmt::format("{}", e.f))}};
        break;
      case Prefs::Entry::String:
        prefs[e.key] = {{"type", "string"}, {"value", e.s}};
        break;
    }
  }
  return prefs;
}

nlohmann::json Evaluate(const DebugState::Section& fn) {
  // A broken section must not take the whole dump down with it.
  try {
    // Only exceptions derived from std::exception become an "error" object; anything else thrown
    // still leaves the dump.
    return fn();
  } catch (const std::exception& e) {
    return {{"error", e.what()}};
  }
}

}  // namespace

void DebugState::Register(std::string section, Section fn) {
  Sections()[std::move(section)] = std::move(fn);
}

void DebugState::Unregister(const std::string& section) { Sections().erase(section); }

bool DebugState::IsRegistered(const std::string& section) { return Sections().count(section) > 0; }

nlohmann::json DebugState::SectionValue(const std::string& section) {
  auto it = Sections().find(section);
  return it == Sections().end() ? nlohmann::json() : Evaluate(it->second);
}

nlohmann::json DebugState::Dump() {
  nlohmann::json j;
  const Scene* scene = Engine::Exists() ? Engine::Current().activeScene() : nullptr;
  // Without an engine or an active scene this gives an empty name and index -1, so the member is
  // present in every dump.
  j["scene"] = {{"name", scene ? scene->name() : ""}, {"index", scene ? scene->buildIndex() : -1}};
  j["frame"] = Time::frameCount();
  j["time"] = Time::time();
  j["unscaledTime"] = Time::unscaledTime();
  j["timeScale"] = Time::timeScale();
  j["prefs"] = PrefsJson();
  j["objects"] = Engine::Exists() ? Engine::Current().ObjectCount() : 0;
  // Copy: a section may register or unregister others while it runs.
  auto sections = Sections();
  // Sections are written last, so one registered as "time" or "prefs" replaces the engine's own
  // member of that name.
  for (auto& [name, fn] : sections) j[name] = Evaluate(fn);
  return j;
}

}  // namespace eng
