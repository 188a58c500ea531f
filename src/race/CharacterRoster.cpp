/*
 * Turns characters.json into CharacterDef records. Load compares the file's path, write time and
 * size with a cache held in the engine context and calls Parse only when they differ. Parse works
 * entry by entry: the Read helpers overwrite the defaults a new CharacterDef starts with, so a
 * field left out or of the wrong type keeps its default, while a missing name or a bad part drops
 * the whole character. Errors are gathered as strings, which Load logs.
 */
#include "race/CharacterRoster.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "race/ContentPaths.h"

namespace race {
namespace {

using nlohmann::json;

// Accepts only an array of exactly three numbers; one wrong element discards the whole vector
// rather than mixing it with the default.
glm::vec3 Vec3Of(const json& j, const char* key, glm::vec3 def) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != 3) return def;
  for (const auto& v : *it)
    if (!v.is_number()) return def;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// Leaves `out` untouched when the name is unknown, and ReadBody relies on that.
bool ShapeOf(const std::string& s, CharacterPart::Shape& out) {
  static constexpr std::pair<const char*, CharacterPart::Shape> kShapes[] = {
      {"sphere", CharacterPart::Shape::Sphere},
      {"box", CharacterPart::Shape::Box},
      {"capsule", CharacterPart::Shape::Capsule},
      {"cylinder", CharacterPart::Shape::Cylinder},
      {"cone", CharacterPart::Shape::Cone}};
  for (const auto& [name, shape] : kShapes)
    if (s == name) {
      out = shape;
      return true;
    }
  return false;
}

bool KnownJoint(const std::string& j) {
  for (const char* name : {"hips", "torso", "head", "armL", "armR", "legL", "legR"})
    if (j == name) return true;
  return false;
}

// A value of another type counts as absent, because asking the json library for a string there
// would throw.
std::string StringOf(const json& j, const char* key, const std::string& def) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}

void ReadColours(const json& j, CharacterDef& c) {
  auto it = j.find("colours");
  if (it == j.end() || !it->is_object()) return;
  const std::pair<const char*, glm::vec4*> slots[] = {{"main", &c.main}, {"trim", &c.trim},
                                                      {"skin", &c.skin}, {"shoes", &c.shoes},
                                                      {"hat", &c.hat},   {"extra", &c.extra}};
  // Each slot's present colour is passed as its own fallback, so text that ParseColour refuses
  // changes nothing.
  for (const auto& [slot, colour] : slots)
    *colour = CharacterRoster::ParseColour(StringOf(*it, slot, ""), *colour);
}

void ReadBody(const json& j, CharacterDef& c) {
  auto it = j.find("body");
  if (it == j.end() || !it->is_object()) return;
  const json& b = *it;
  // The result is ignored, so an unknown chest shape keeps the default; in ReadPart an unknown
  // shape is an error.
  ShapeOf(StringOf(b, "chest", "capsule"), c.chest);
  c.chestScale = Vec3Of(b, "chestScale", c.chestScale);
  c.chestPos = Vec3Of(b, "chestPos", c.chestPos);
  if (auto h = b.find("head"); h != b.end() && h->is_number()) c.head = h->get<float>();
  c.armScale = Vec3Of(b, "armScale", c.armScale);
  c.legScale = Vec3Of(b, "legScale", c.legScale);
}

bool ReadPart(const json& j, CharacterPart& p, std::string& error) {
  // The comma operator stores the message first, then the statement returns false.
  if (!j.is_object()) return error = "a part is not an object", false;
  // A part that names no joint goes on the head, but a name KnownJoint does not list fails the
  // part.
  p.joint = StringOf(j, "joint", "head");
  if (!KnownJoint(p.joint)) return error = "unknown joint '" + p.joint + "'", false;
  const std::string shape = StringOf(j, "shape", "");
  if (!ShapeOf(shape, p.shape)) return error = "unknown shape '" + shape + "'", false;
  p.pos = Vec3Of(j, "pos", p.pos);
  p.scale = Vec3Of(j, "scale", p.scale);
  p.rot = Vec3Of(j, "rot", p.rot);
  p.colour = StringOf(j, "colour", "main");
  return true;
}

}  // namespace

// An unknown slot falls through to main, so ReadPart can store a part's colour name unchecked.
glm::vec4 CharacterDef::Colour(const std::string& slot) const {
  if (slot == "trim") return trim;
  if (slot == "skin") return skin;
  if (slot == "shoes") return shoes;
  if (slot == "hat") return hat;
  if (slot == "extra") return extra;
  return main;
}

// Builds a 24-bit value one hex digit at a time, in either case, then splits it into bytes:
// "#ff8000" gives red 255, green 128 and blue 0, so about (1, 0.5, 0) with alpha 1. The length
// check leaves exactly six digits, so the value cannot overflow.
glm::vec4 CharacterRoster::ParseColour(const std::string& text, glm::vec4 fallback) {
  if (text.size() != 7 || text[0] != '#') return fallback;
  unsigned value = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char ch = text[i];
    int digit = -1;
    if (ch >= '0' && ch <= '9') digit = ch - '0';
    if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
    if (digit < 0) return fallback;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return {((value >> 16) & 255) / 255.0f, ((value >> 8) & 255) / 255.0f, (value & 255) / 255.0f,
          1.0f};
}

std::vector<CharacterDef> CharacterRoster::Parse(const std::string& text,
                                                 std::vector<std::string>& errors) {
  std::vector<CharacterDef> roster;
  // With exceptions switched off, a syntax error yields a discarded value instead of throwing. The
  // order of the checks matters: indexing a const json object by a key it lacks is undefined, so
  // contains() comes first.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("characters") ||
      !doc["characters"].is_array()) {
    errors.push_back("no \"characters\" list");
    return roster;
  }
  int index = 0;
  for (const json& entry : doc["characters"]) {
    // Counted before the checks, so the number in a message is the entry's zero-based place in the
    // file, not in the returned roster.
    const std::string where = "character " + std::to_string(index++);
    if (!entry.is_object() || StringOf(entry, "name", "").empty()) {
      errors.push_back(where + ": needs a name");
      continue;
    }
    CharacterDef c;
    c.name = StringOf(entry, "name", "");
    ReadColours(entry, c);
    ReadBody(entry, c);
    bool ok = true;
    if (auto parts = entry.find("parts"); parts != entry.end() && parts->is_array()) {
      for (const json& p : *parts) {
        CharacterPart part;
        std::string error;
        // The first bad part ends the entry and drops the character, so none reaches the roster
        // with parts missing; its later parts go unreported.
        if (!ReadPart(p, part, error)) {
          errors.push_back(where + " (" + c.name + "): " + error);
          ok = false;
          break;
        }
        c.parts.push_back(part);
      }
    }
    if (ok) roster.push_back(std::move(c));
  }
  return roster;
}

namespace {

// The roster as last parsed, kept for the engine's lifetime: every race load asks for it (the
// user's runner and the character pages), and the file changes only when it is rewritten.
struct RosterCache {
  std::string path;
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
  bool valid = false;
  std::vector<CharacterDef> roster;
  std::vector<std::string> errors;
};

// Uses the error_code overloads so that a missing file returns false instead of throwing; the two
// outputs mean something only when it returns true.
bool Stamp(const std::filesystem::path& file, std::filesystem::file_time_type& written,
           std::uintmax_t& size) {
  std::error_code ec;
  written = std::filesystem::last_write_time(file, ec);
  if (ec) return false;
  size = std::filesystem::file_size(file, ec);
  return !ec;
}

}  // namespace

std::vector<CharacterDef> CharacterRoster::Load() {
  const std::filesystem::path file = std::filesystem::path(ContentDir()) / "characters.json";
  RosterCache& cache = eng::EngineContext::Current().Get<RosterCache>();
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
  // The stamp is taken before the read: if the file is rewritten in between, the new text is kept
  // under the old stamp and the next call reads it again.
  const bool stamped = Stamp(file, written, size);
  const bool fresh = stamped && cache.valid && cache.path == file.string() &&
                     cache.written == written && cache.size == size;
  if (!fresh) {
    // An unreadable file is never kept: its error line comes from a fresh read each time.
    std::ifstream in(file);
    cache.roster.clear();
    cache.errors.clear();
    cache.valid = false;
    if (!in) {
      eng::Log::Error("characters.json: cannot read {}", file.string());
    } else {
      std::stringstream text;
      text << in.rdbuf();
      cache.roster = Parse(text.str(), cache.errors);
      cache.path = file.string();
      cache.written = written;
      cache.size = size;
      cache.valid = stamped;
    }
  }
  // Runs for cached results too, so the errors of an unchanged file are logged on every load.
  for (const std::string& e : cache.errors) eng::Log::Error("characters.json: {}", e);
  // A copy, so that neither the fallback below nor the caller can alter the cache. The fallback
  // also steps in when every entry was rejected.
  std::vector<CharacterDef> roster = cache.roster;
  if (roster.empty()) {
    CharacterDef fallback;
    fallback.name = "DASH";
    roster.push_back(fallback);
  }
  return roster;
}

}  // namespace race
