/*
 * Holds a level document against tables of field rules and stops at the first one broken.
 * CheckFields walks the keys an object has, so a table says what a field must look like when
 * present, not that it must be there. Required fields, counts, nesting and relations between
 * fields are left to CheckRoute, CheckProp, CheckTheme and CheckLevelDocument. These call
 * CheckFields first, because their later reads rely on the types it has confirmed. A broken rule
 * throws a Refusal, which CheckLevelDocument turns into its error text.
 */
#include "race/LevelSchema.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "race/ThemeRegistry.h"

namespace race {
namespace {

using nlohmann::json;

// `Checked`: a part the document check walks with its own rules.
enum class Kind { Int, Number, Bool, String, Vec3, Object, Strings, Numbers, Checked };

// The range applies to the numeric kinds, and to each element of a Vec3 or Numbers; the other
// kinds ignore it. Without a range of its own a number may lie from -10000 to 10000.
struct Rule {
  Kind kind;
  double min = -LevelLimits::kMaxMagnitude;
  double max = LevelLimits::kMaxMagnitude;
};

using Table = std::map<std::string, Rule, std::less<>>;

// Fields of the document's top level and of its "reveal" object.
const Table& TopRules() {
  // The same table serves the document and its "reveal" object, so a field such as "speed" has one
  // range in both places.
  static const Table t = {
      {"level", {Kind::Int, 0, 10000}},
      {"title", {Kind::String}},
      {"aiCount", {Kind::Int, 0, 8}},
      {"isBonusLevel", {Kind::Bool}},
      {"boss", {Kind::Bool}},
      {"bonusSeconds", {Kind::Int, 0, 3600}},
      {"failTriggerDepth", {Kind::Int, -1000, 1000}},
      {"reveal", {Kind::Object}},
      {"aiSpeeds", {Kind::Numbers, 0, 100}},
      {"playerSpeed", {Kind::Number, 0, 100}},
      {"route", {Kind::Checked}},
      {"props", {Kind::Checked}},
      {"theme", {Kind::Checked}},
      {"enabled", {Kind::Bool}},
      {"type", {Kind::String}},
      {"orgScale", {Kind::Number, 0.01, 10}},
      {"speed", {Kind::Number, 0.01, 1000}},
  };
  return t;
}

// Fields of a "theme" object: the theme it starts from and what this level changes of it.
const Table& ThemeRules() {
  // "name" and "scenery" are only typed here; CheckTheme then looks both up in the ThemeRegistry.
  static const Table t = {
      {"name", {Kind::String}},
      {"path", {Kind::Strings}},
      {"side", {Kind::String}},
      {"step", {Kind::String}},
      {"accent", {Kind::String}},
      {"water", {Kind::String}},
      {"skyTop", {Kind::String}},
      {"skyHorizon", {Kind::String}},
      {"fog", {Kind::String}},
      {"fogStart", {Kind::Number, 0, 10000}},
      {"fogEnd", {Kind::Number, 0, 10000}},
      {"scenery", {Kind::String}},
      {"mapColor", {Kind::String}},
      {"music", {Kind::String}},
  };
  return t;
}

const Table& PieceRules() {
  // CheckRoute narrows "kind" to three words and checks the inside of "pulse" with PulseRules.
  static const Table t = {
      {"kind", {Kind::String}},           {"length", {Kind::Number, 0.5, 100}},
      {"width", {Kind::Number, 0.3, 30}}, {"gap", {Kind::Number, 0, 20}},
      {"rise", {Kind::Number, -20, 20}},  {"thickness", {Kind::Number, 0.05, 50}},
      {"color", {Kind::String}},          {"pulse", {Kind::Object}},
  };
  return t;
}

const Table& PulseRules() {
  // Applies to a route piece's pulse alone. A prop's pulse goes through PropRules, where "scale"
  // may reach 100 instead of 1.
  static const Table t = {
      {"scale", {Kind::Number, 0.05, 1}},
      {"duration", {Kind::Number, 0.1, 60}},
      {"startSmall", {Kind::Bool}},
  };
  return t;
}

// Fields any prop builder reads, wherever they stand in a prop (its motions included).
const Table& PropRules() {
  // "at" is bounded here by the largest route allowed; CheckProp then narrows it to the pieces
  // this route really has.
  static const Table t = {
      {"type", {Kind::String}},
      {"name", {Kind::String}},
      {"parent", {Kind::String}},
      {"tag", {Kind::String}},
      {"color", {Kind::String}},
      {"ballColor", {Kind::String}},
      {"shape", {Kind::String}},
      {"dir", {Kind::String}},
      {"at", {Kind::Int, 0, LevelLimits::kMaxPieces - 1}},
      {"layer", {Kind::Int, 0, 31}},
      {"interval", {Kind::Int, 0, 3600}},
      {"jumpforce", {Kind::Int, 0, 200}},
      {"x", {Kind::Number, -1000, 1000}},
      {"y", {Kind::Number, -1000, 1000}},
      {"z", {Kind::Number, -1000, 1000}},
      {"offset", {Kind::Vec3, -1000, 1000}},
      {"size", {Kind::Vec3, 0, 100}},
      {"axis", {Kind::Vec3, -1, 1}},
      {"radius", {Kind::Number, 0, 50}},
      {"height", {Kind::Number, 0, 100}},
      {"width", {Kind::Number, 0, 100}},
      {"length", {Kind::Number, 0, 100}},
      {"span", {Kind::Number, 0, 100}},
      {"dropHeight", {Kind::Number, 0, 100}},
      {"distance", {Kind::Number, -100, 100}},
      {"duration", {Kind::Number, 0.01, 3600}},
      {"delay", {Kind::Number, 0, 3600}},
      {"beginDelay", {Kind::Number, 0, 3600}},
      {"life", {Kind::Number, 0, 3600}},
      {"timeSpent", {Kind::Number, 0, 3600}},
      {"speed", {Kind::Number, -1000, 1000}},
      {"scrollSpeed", {Kind::Number, -1000, 1000}},
      {"scale", {Kind::Number, 0, 100}},
      {"yaw", {Kind::Number, -3600, 3600}},
      {"gameDepended", {Kind::Bool}},
      {"glow", {Kind::Bool}},
      {"solid", {Kind::Bool}},
      {"prop", {Kind::Object}},
      {"pingPong", {Kind::Object}},
      {"rotate", {Kind::Object}},
      {"pulse", {Kind::Object}},
      {"scroll", {Kind::Object}},
  };
  return t;
}

// Not a std::exception, and the catch in CheckLevelDocument takes this type only. An exception
// from the JSON library would pass it by, so types are checked before values are read.
struct Refusal {
  std::string text;
};

// The document itself has an empty path, which is shown as "/". Since this never returns, callers
// may use the value right after their test.
[[noreturn]] void Refuse(const std::string& field, const std::string& rule) {
  throw Refusal{(field.empty() ? "/" : field) + ": " + rule};
}

// std::to_string writes six decimals, so trailing zeros go first and then a bare point: 0.5 turns
// from "0.500000" into "0.5", and 10000 from "10000.000000" into "10000." and then "10000". The
// point keeps the zeros of the whole part from being stripped.
std::string Range(const Rule& r) {
  auto num = [](double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  };
  return "from " + num(r.min) + " to " + num(r.max);
}

void CheckNumber(const json& v, const Rule& r, const std::string& at, bool whole) {
  if (!v.is_number()) Refuse(at, whole ? "must be a whole number" : "must be a number");
  const double d = v.get<double>();
  // Must come before the range test: NaN compares false with both bounds and would get through it.
  if (!std::isfinite(d)) Refuse(at, "must be a finite number");
  // Judged by value and not by JSON type, so 3.0 passes as whole and 3.5 does not.
  if (whole && std::floor(d) != d) Refuse(at, "must be a whole number");
  if (d < r.min || d > r.max) Refuse(at, "must be " + Range(r));
}

void CheckString(const json& v, const std::string& at) {
  if (!v.is_string()) Refuse(at, "must be a string");
  // size() counts bytes, so a letter that takes two bytes in UTF-8 counts twice. The message
  // spells the limit out, so change it together with kMaxString.
  if (v.get_ref<const std::string&>().size() > LevelLimits::kMaxString)
    Refuse(at, "must be at most 200 characters");
}

void CheckArraySize(const json& v, const std::string& at, std::size_t max) {
  if (!v.is_array()) Refuse(at, "must be an array");
  if (v.size() > max) Refuse(at, "must have at most " + std::to_string(max) + " elements");
}

/// Any value no rule names: bounded numbers and strings, bounded arrays, no null.
void CheckFree(const json& v, const std::string& at) {
  // The type tests exclude one another, and a boolean meets none of them and is accepted. Arrays
  // and objects recurse with the index or key added to the path.
  if (v.is_null()) Refuse(at, "must not be null");
  if (v.is_number()) CheckNumber(v, Rule{Kind::Number}, at, false);
  if (v.is_string()) CheckString(v, at);
  if (v.is_array()) {
    CheckArraySize(v, at, LevelLimits::kMaxArray);
    for (std::size_t i = 0; i < v.size(); ++i) CheckFree(v[i], at + "/" + std::to_string(i));
  }
  if (v.is_object())
    for (auto& [key, item] : v.items()) CheckFree(item, at + "/" + key);
}

void CheckValue(const json& v, const Rule& r, const std::string& at) {
  switch (r.kind) {
    case Kind::Int:
      return CheckNumber(v, r, at, true);
    case Kind::Number:
      return CheckNumber(v, r, at, false);
    case Kind::Bool:
      if (!v.is_boolean()) Refuse(at, "must be true or false");
      return;
    case Kind::String:
      return CheckString(v, at);
    case Kind::Vec3:
      if (!v.is_array() || v.size() != 3) Refuse(at, "must be an array of three numbers");
      // One range covers all three components, and the index joins the path, so a bad y in a size
      // reads like "/props/2/size/1".
      for (std::size_t i = 0; i < 3; ++i) CheckNumber(v[i], r, at + "/" + std::to_string(i), false);
      return;
    case Kind::Strings:
      CheckArraySize(v, at, LevelLimits::kMaxArray);
      for (std::size_t i = 0; i < v.size(); ++i) CheckString(v[i], at + "/" + std::to_string(i));
      return;
    case Kind::Numbers:
      CheckArraySize(v, at, LevelLimits::kMaxArray);
      for (std::size_t i = 0; i < v.size(); ++i)
        CheckNumber(v[i], r, at + "/" + std::to_string(i), false);
      return;
    // Confirms the type only; whoever called CheckFields has to check the fields inside.
    case Kind::Object:
      if (!v.is_object()) Refuse(at, "must be an object");
      return;
    case Kind::Checked:
      return;
  }
}

/// Checks the fields of one object against `rules`; objects the rules name are left to the
/// caller, others are checked as free values.
void CheckFields(const json& obj, const Table& rules, const std::string& at) {
  // Also refuses array elements that are not objects, such as a number among the route's pieces,
  // before any key is looked up in them.
  if (!obj.is_object()) Refuse(at, "must be an object");
  for (auto& [key, v] : obj.items()) {
    auto it = rules.find(key);
    if (it == rules.end())
      CheckFree(v, at + "/" + key);
    else
      CheckValue(v, it->second, at + "/" + key);
  }
}

void CheckProp(const json& p, const std::string& at, std::size_t pieces, int nesting) {
  // The outermost prop has nesting 0, so with a limit of 4 it may hold a chain of four more, and a
  // fifth is refused. Testing this first also ends the recursion.
  if (nesting > LevelLimits::kMaxPropNesting)
    Refuse(at, "props may nest at most " + std::to_string(LevelLimits::kMaxPropNesting) + " deep");
  CheckFields(p, PropRules(), at);
  // A nested prop may leave out its type; only one listed in "props" itself must have it.
  if (nesting == 0 && !p.contains("type")) Refuse(at + "/type", "is required");
  // With ten pieces the last valid index is 9. CheckRoute has already ensured two pieces or more,
  // so `pieces - 1` cannot wrap around.
  if (p.contains("at") && p["at"].get<double>() >= static_cast<double>(pieces))
    Refuse(at + "/at", "stands outside the route (pieces 0 to " + std::to_string(pieces - 1) + ")");
  // CheckFields has only confirmed that the motions are objects; their fields obey the same ranges
  // as the prop's own.
  for (const char* motion : {"pingPong", "rotate", "pulse", "scroll"})
    if (p.contains(motion)) CheckFields(p[motion], PropRules(), at + "/" + motion);
  if (p.contains("prop")) CheckProp(p["prop"], at + "/prop", pieces, nesting + 1);
}

void CheckRoute(const json& route) {
  if (!route.is_array()) Refuse("/route", "must be an array");
  if (route.size() < LevelLimits::kMinPieces) Refuse("/route", "needs at least two pieces");
  if (route.size() > LevelLimits::kMaxPieces)
    Refuse("/route", "must have at most " + std::to_string(LevelLimits::kMaxPieces) + " pieces");
  double along = 0;
  for (std::size_t i = 0; i < route.size(); ++i) {
    const std::string at = "/route/" + std::to_string(i);
    const json& piece = route[i];
    CheckFields(piece, PieceRules(), at);
    if (piece.contains("pulse")) CheckFields(piece["pulse"], PulseRules(), at + "/pulse");
    const std::string kind = piece.value("kind", std::string("platform"));
    if (kind != "platform" && kind != "ladder" && kind != "rope")
      Refuse(at + "/kind", "must be \"platform\", \"ladder\" or \"rope\"");
    // Absent fields count with their defaults, and a ladder adds 2 for its tower. A platform of
    // length 10 with gap 3, then a ladder with neither field, gives 13 + 7 = 20.
    along += piece.value("length", 5.0) + piece.value("gap", 0.0) + (kind == "ladder" ? 2 : 0);
  }
  // The total can refuse a route whose piece count is fine: 1000 pieces of the default length come
  // to 5000.
  if (along > LevelLimits::kMaxRouteLength) Refuse("/route", "must be at most 3000 long in all");
}

void CheckThemeName(const json& name, const std::string& at) {
  CheckString(name, at);
  if (!ThemeRegistry::Find(name.get<std::string>()))
    Refuse(at, "must be one of " + ThemeRegistry::NameList());
}

void CheckTheme(const json& theme) {
  // The short form, a bare name, has no other fields to check.
  if (theme.is_string()) return CheckThemeName(theme, "/theme");
  if (!theme.is_object()) Refuse("/theme", "must be a theme name or an object");
  CheckFields(theme, ThemeRules(), "/theme");
  if (theme.contains("name")) CheckThemeName(theme["name"], "/theme/name");
  if (theme.contains("scenery") &&
      !ThemeRegistry::IsSceneryKind(theme["scenery"].get<std::string>()))
    Refuse("/theme/scenery", "must be islands, palms, iceShards, embers or balloons");
}

}  // namespace

bool CheckLevelDocument(const json& doc, std::string& error) {
  try {
    CheckFields(doc, TopRules(), "");
    if (!doc.contains("route")) Refuse("/route", "is required");
    // Has to precede the props, which measure "at" against the size of this array.
    CheckRoute(doc["route"]);
    if (doc.contains("reveal")) CheckFields(doc["reveal"], TopRules(), "/reveal");
    if (doc.contains("theme")) CheckTheme(doc["theme"]);
    if (doc.contains("props")) {
      const json& props = doc["props"];
      CheckArraySize(props, "/props", LevelLimits::kMaxProps);
      for (std::size_t i = 0; i < props.size(); ++i)
        CheckProp(props[i], "/props/" + std::to_string(i), doc["route"].size(), 0);
    }
  } catch (const Refusal& r) {
    // Only the first broken rule is reported; on success `error` is left as it was.
    error = r.text;
    return false;
  }
  return true;
}

}  // namespace race
