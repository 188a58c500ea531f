/*
 * Turns level files into LevelData in two stages: text is bounded, parsed and schema-checked, then
 * copied field by field with a default for what is absent. LoadLevelFolder runs LoadLevelFile on
 * each .json file, which reads the text and hands it to ParseLevel. Failures travel back as a
 * false result with an error string, gathered into one list for the folder. A refused file whose
 * number can be told may then be replaced by a copy of a valid level, and the whole list is
 * sorted.
 */
#include "race/LevelData.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/data/BoundedRead.h"
#include "engine/data/JsonLimits.h"
#include "race/LevelSchema.h"
#include "race/ThemeRegistry.h"

namespace race {
namespace {

using nlohmann::json;

glm::vec3 Vec3Of(const json& j, glm::vec3 def) {
  // An array of any other length falls back whole to `def`; no partial vector is built.
  if (!j.is_array() || j.size() != 3) return def;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

PieceKind KindOf(const std::string& s) {
  if (s == "ladder") return PieceKind::Ladder;
  if (s == "rope") return PieceKind::Rope;
  return PieceKind::Platform;
}

RoutePiece PieceOf(const json& j) {
  RoutePiece p;
  p.kind = KindOf(j.value("kind", std::string("platform")));
  // The default length depends on the kind, which is why the kind is read first.
  p.length = j.value("length", p.kind == PieceKind::Platform ? 4.0f : 5.0f);
  p.width = j.value("width", 3.0f);
  p.gap = j.value("gap", 0.0f);
  p.rise = j.value("rise", 0.0f);
  p.thickness = j.value("thickness", 1.0f);
  p.color = j.value("color", std::string());
  // Without this block pulseScale keeps its 1, which means a still tile; an empty block already
  // pulses, at 0.5.
  if (p.kind == PieceKind::Platform && j.contains("pulse")) {
    const json& pulse = j["pulse"];
    p.pulseScale = pulse.value("scale", 0.5f);
    p.pulseDuration = pulse.value("duration", 1.2f);
    p.pulseStartsSmall = pulse.value("startSmall", false);
  }
  return p;
}

PropEntry PropOf(const json& j) {
  PropEntry e;
  e.type = j.at("type").get<std::string>();
  e.name = j.value("name", std::string());
  e.at = j.value("at", 0);
  e.offset = {j.value("x", 0.0f), j.value("y", 0.0f), j.value("z", 0.0f)};
  // An array wins over x, y and z, which remain the fallback when it does not have three entries.
  if (j.contains("offset")) e.offset = Vec3Of(j["offset"], e.offset);
  e.json = j;
  return e;
}

// A theme name, or an object of overrides on top of the theme it names ("name", else the
// default theme); the schema has already refused unknown names.
LevelTheme ThemeOf(const json& j) {
  if (j.is_string()) {
    const LevelTheme* named = ThemeRegistry::Find(j.get<std::string>());
    return named ? *named : ThemeRegistry::Default();
  }
  const LevelTheme* named = ThemeRegistry::Find(j.value("name", std::string()));
  // A copy, so overrides never reach the registry's own theme.
  LevelTheme t = named ? *named : ThemeRegistry::Default();
  // Replaces the colour list whole, while the fields below fall back one by one on the named
  // theme.
  if (j.contains("path")) t.path = j["path"].get<std::vector<std::string>>();
  for (auto [key, field] : {std::pair{"side", &t.side},
                            {"step", &t.step},
                            {"accent", &t.accent},
                            {"water", &t.water},
                            {"skyTop", &t.skyTop},
                            {"skyHorizon", &t.skyHorizon},
                            {"fog", &t.fog},
                            {"scenery", &t.scenery},
                            {"mapColor", &t.mapColor},
                            {"music", &t.music}})
    *field = j.value(key, *field);
  t.fogStart = j.value("fogStart", t.fogStart);
  t.fogEnd = j.value("fogEnd", t.fogEnd);
  return t;
}

}  // namespace

bool ParseLevel(const std::string& text, LevelData& out, std::string& error) {
  // Runs on the raw text, before the parser builds any nesting.
  if (!eng::JsonDepthWithin(text, LevelLimits::kMaxJsonDepth)) {
    error = "/: must not nest deeper than " + std::to_string(LevelLimits::kMaxJsonDepth);
    return false;
  }
  // The flags turn exceptions off and let comments pass, so bad syntax comes back as a discarded
  // value.
  json j = json::parse(text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // The whole document is checked before any of it is used, so building never meets a value
  // of the wrong type or an absurd size.
  if (!CheckLevelDocument(j, error)) return false;
  // Fields are written as they are read and route and props are appended, so `out` should start
  // fresh and is only complete when true is returned.
  try {
    out.level = j.value("level", 0);
    out.title = j.value("title", std::string());
    out.aiCount = j.value("aiCount", 2);
    out.isBonusLevel = j.value("isBonusLevel", false);
    out.boss = j.value("boss", false);
    out.bonusSeconds = j.value("bonusSeconds", 0);
    out.failTriggerDepth = j.value("failTriggerDepth", -1);
    // A missing block becomes an empty object, so its fields take their own defaults.
    const json reveal = j.value("reveal", json::object());
    out.pathAnimationType = reveal.value("enabled", false);
    out.pathType = PathAnimTypeFromName(reveal.value("type", std::string("type1")).c_str());
    out.orgScale = reveal.value("orgScale", 0.79f);
    out.revealSpeed = reveal.value("speed", 3.5f);
    out.aiSpeeds = j.value("aiSpeeds", std::vector<float>{});
    out.playerSpeed = j.value("playerSpeed", 0.0f);
    for (const auto& p : j.at("route")) out.route.push_back(PieceOf(p));
    for (const auto& p : j.value("props", json::array())) out.props.push_back(PropOf(p));
    if (j.contains("theme")) out.theme = ThemeOf(j["theme"]);
  } catch (const json::exception& e) {
    error = e.what();
    return false;
  }
  if (out.route.size() < 2) {
    error = "a route needs at least two pieces";
    return false;
  }
  if (out.aiCount < 0) out.aiCount = 0;
  // The layout builder indexes pieces by `at` without a check of its own, so the range is settled
  // here: three pieces allow 0 to 2.
  for (const auto& p : out.props) {
    if (p.at < 0 || p.at >= static_cast<int>(out.route.size())) {
      error =
          "prop '" + p.type + "' stands on piece " + std::to_string(p.at) + ", outside the route";
      return false;
    }
  }
  return true;
}

bool LoadLevelFile(const std::string& path, LevelData& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  // One byte past the limit is enough to tell a file that is too big from one that just fits,
  // without reading the rest.
  const std::string text = eng::ReadAtMost(in, LevelLimits::kMaxFileBytes + 1);
  out.sourcePath = path;
  if (text.size() > LevelLimits::kMaxFileBytes) {
    error = path + ": /: the file must be at most 1 MB";
    return false;
  }
  if (!ParseLevel(text, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

namespace {

/// The level number a refused file was meant to be: its "level" field when that reads, else the
/// first number in its file name; 0 when neither tells.
int IntendedLevel(const std::filesystem::path& file) {
  std::ifstream in(file);
  const std::string text = eng::ReadAtMost(in, LevelLimits::kMaxFileBytes);
  if (eng::JsonDepthWithin(text, LevelLimits::kMaxJsonDepth)) {
    const json j = json::parse(text, nullptr, false, true);
    if (j.is_object() && j.contains("level") && j["level"].is_number_integer()) {
      // Read wide first, so the range test runs before narrowing to int.
      const auto n = j["level"].get<long long>();
      if (n >= 1 && n <= 10000) return static_cast<int>(n);
    }
  }
  const std::string stem = file.stem().string();
  const auto digit = std::find_if(stem.begin(), stem.end(), ::isdigit);
  if (digit == stem.end()) return 0;
  // strtol stops at the first non-digit, so "level_12b" gives 12.
  const long n = std::strtol(std::string(digit, stem.end()).c_str(), nullptr, 10);
  return n >= 1 && n <= 10000 ? static_cast<int>(n) : 0;
}

/// The valid level nearest to `wanted` (the lower one on a tie: a layout already met).
const LevelData* NearestLevel(const std::vector<LevelData>& levels, int wanted) {
  const LevelData* best = nullptr;
  for (const LevelData& d : levels) {
    if (d.level <= 0) continue;
    if (!best || std::abs(d.level - wanted) < std::abs(best->level - wanted)) best = &d;
  }
  return best;
}

}  // namespace

std::vector<LevelData> LoadLevelFolder(const std::string& folder,
                                       std::vector<std::string>& errors) {
  std::vector<LevelData> levels;
  std::vector<std::pair<int, std::size_t>> refused;  // intended level, its error line
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".json") continue;
    LevelData d;
    std::string error;
    if (LoadLevelFile(entry.path().string(), d, error)) {
      levels.push_back(std::move(d));
    } else {
      // The index is taken before the push, so it names this file's line even when `errors` came
      // in with entries.
      refused.emplace_back(IntendedLevel(entry.path()), errors.size());
      errors.push_back(error);
    }
  }
  if (ec) errors.push_back("cannot list " + folder + ": " + ec.message());
  // A refused level keeps its place in the list: the nearest valid layout plays in its stead,
  // so the levels after it keep their numbers and stored progress still points at them.
  std::vector<LevelData> stand_ins;
  for (const auto& [intended, line] : refused) {
    const int wanted = intended;  // a plain copy: lambdas may not capture a structured binding
    const bool taken = std::any_of(levels.begin(), levels.end(),
                                   [&](const LevelData& d) { return d.level == wanted; });
    const LevelData* nearest = wanted > 0 && !taken ? NearestLevel(levels, wanted) : nullptr;
    if (!nearest) continue;
    errors[line] += "; level " + std::to_string(wanted) + " plays level " +
                    std::to_string(nearest->level) + " instead";
    // Kept apart until the loop ends, so `nearest` always points at a level that loaded from its
    // own file. With 2 and 5 valid, refused 3 and 4 become copies of 2 and 5.
    stand_ins.push_back(*nearest);
    stand_ins.back().level = wanted;
  }
  for (LevelData& d : stand_ins) levels.push_back(std::move(d));
  // Numbers ascend and unnumbered layouts sort as 1 << 30, behind them. Directory order is
  // unspecified, so equal numbers are settled by path.
  std::stable_sort(levels.begin(), levels.end(), [](const LevelData& a, const LevelData& b) {
    const int ka = a.level > 0 ? a.level : 1 << 30;
    const int kb = b.level > 0 ? b.level : 1 << 30;
    return ka != kb ? ka < kb : a.sourcePath < b.sourcePath;
  });
  return levels;
}

glm::vec4 ParseColor(const std::string& hex) {
  if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return glm::vec4(1.0f);
  // `i` is the first digit of a pair: "#ff8000" reads 255, 128 and 0, giving 1, about 0.502 and 0.
  auto byte = [&](std::size_t i) {
    return static_cast<float>(std::stoi(hex.substr(i, 2), nullptr, 16)) / 255.0f;
  };
  // A pair that stoi cannot read throws, and the whole colour turns white.
  try {
    return {byte(1), byte(3), byte(5), hex.size() == 9 ? byte(7) : 1.0f};
  } catch (const std::exception&) {
    return glm::vec4(1.0f);
  }
}

}  // namespace race
