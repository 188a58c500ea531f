/*
 * Turns the JSON state dump into one line of text, reading it as data that may lack parts. A
 * missing scene, race or runner list falls back to a default, and the outcome is worked out from
 * which pages are open. The dump itself must be a JSON object, since value() throws on anything
 * else.
 */
#include "app/RunSummary.h"

#include <algorithm>

namespace app {

namespace {

bool PageOpen(const nlohmann::json& dump, const char* name) {
  const auto pages = dump.value("pages", nlohmann::json::array());
  if (!pages.is_array()) return false;
  return std::any_of(pages.begin(), pages.end(), [name](const nlohmann::json& page) {
    return page.is_object() && page.value("name", "") == name;
  });
}

// The user's place (1 is first), or 0 before places are given out.
int UserPlace(const nlohmann::json& race) {
  const auto runners = race.value("runners", nlohmann::json::array());
  if (!runners.is_array()) return 0;
  // A missing isAi counts as a computer runner. Ranks in the dump start at 0, so rank 0 gives
  // place 1, and a missing rank gives -1 + 1 = 0, meaning no place yet.
  for (const auto& r : runners)
    if (r.is_object() && !r.value("isAi", true)) return std::max(0, r.value("rank", -1) + 1);
  return 0;
}

std::string WithPlace(std::string what, int place) {
  return place > 0 ? what + " in place " + std::to_string(place) : what;
}

std::string Result(const nlohmann::json& dump) {
  const auto race = dump.value("race", nlohmann::json::object());
  const bool inRace = race.is_object() && !race.value("runners", nlohmann::json::array()).empty();
  if (!inRace) return "no race";
  const int place = UserPlace(race);
  // Pages are asked before gameActive and the first match wins, so an open result page decides
  // whatever that flag says.
  if (PageOpen(dump, "LevelCompletePage")) return WithPlace("won", place);
  if (PageOpen(dump, "BonusCompletePage")) return "bonus level complete";
  if (PageOpen(dump, "FailPage")) return WithPlace("lost", place);
  if (PageOpen(dump, "PausePage")) return WithPlace("paused", place);
  if (race.value("gameActive", false)) return WithPlace("racing", place);
  return "waiting for the first tap";
}

}  // namespace

std::string RunSummary(const nlohmann::json& dump) {
  const auto scene = dump.value("scene", nlohmann::json::object());
  const std::string sceneName = scene.is_object() ? scene.value("name", "") : "";
  const auto race = dump.value("race", nlohmann::json::object());
  const int level = race.is_object() ? race.value("level", 0) : 0;
  std::string line = "headless run: scene " + (sceneName.empty() ? "none" : sceneName);
  if (level > 0) line += ", level " + std::to_string(level);
  line += ", " + std::to_string(dump.value("frame", 0LL)) + " frames, result: " + Result(dump);
  return line;
}

}  // namespace app
