// The authored roster: at least fourteen characters, each with its own name and look, and the
// parser's handling of malformed entries and colours.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "race/CharacterRoster.h"
#include "race/ContentPaths.h"
#include "support/TempDir.h"

namespace {

// Builds a text key from a character's joints, shapes and chest, leaving colours out, so two
// characters with equal keys have the same outline. The tests load the real roster to check that
// its characters differ, parse broken text, and load from folders with a missing or changing file.
// Load reads from the content folder, a global setting, so each test that changes it sets it back.
std::string LookKey(const race::CharacterDef& c) {
  std::string key;
  for (const auto& p : c.parts)
    key += p.joint + ":" + std::to_string(static_cast<int>(p.shape)) + ";";
  return key + std::to_string(static_cast<int>(c.chest));
}

}  // namespace

TEST(CharacterRoster, TheShippedRosterHasFourteenDistinctCharacters) {
  race::SetContentDir(PD_CONTENT_DIR);
  const auto roster = race::CharacterRoster::Load();
  // Restored before the first assertion, because a failed ASSERT leaves the test at once and would
  // skip it.
  race::SetContentDir("");
  ASSERT_GE(roster.size(), 14u);
  std::set<std::string> names, silhouettes;
  std::set<std::tuple<float, float, float>> mainColours;
  for (const auto& c : roster) {
    names.insert(c.name);
    silhouettes.insert(LookKey(c));
    mainColours.insert({c.main.r, c.main.g, c.main.b});
    EXPECT_FALSE(c.parts.empty()) << c.name << " needs a hat, hair or accessory";
  }
  // A set drops duplicates, so equal sizes mean that no two characters share a name; the next two
  // checks work the same way.
  EXPECT_EQ(names.size(), roster.size()) << "every name differs";
  EXPECT_EQ(silhouettes.size(), roster.size()) << "every set of parts differs";
  EXPECT_EQ(mainColours.size(), roster.size()) << "every main colour differs";
}

TEST(CharacterRoster, MalformedEntriesAreSkippedAndReported) {
  const char* text = R"({"characters": [
    {"name": "OK", "colours": {"main": "#ff0000"}, "parts": [{"joint": "head", "shape": "cone"}]},
    {"colours": {"main": "#00ff00"}},
    {"name": "BADJOINT", "parts": [{"joint": "tail", "shape": "box"}]},
    {"name": "BADSHAPE", "parts": [{"joint": "head", "shape": "torus"}]},
    {"name": "BADCOLOUR", "colours": {"main": "red", "trim": "#12345"}}
  ]})";
  std::vector<std::string> errors;
  const auto roster = race::CharacterRoster::Parse(text, errors);
  // Two of five entries remain. A missing name, an unknown joint or an unknown shape drops the
  // whole entry, while a bad colour costs only that colour.
  ASSERT_EQ(roster.size(), 2u);
  EXPECT_EQ(roster[0].name, "OK");
  // The text gives no alpha, so it is filled in as 1.
  EXPECT_EQ(roster[0].main, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(roster[0].parts.at(0).shape, race::CharacterPart::Shape::Cone);
  // A colour that is not #rrggbb keeps the default instead.
  EXPECT_EQ(roster[1].name, "BADCOLOUR");
  EXPECT_EQ(roster[1].main, race::CharacterDef{}.main);
  // The count matches the three dropped entries; the two unreadable colours do not add to it.
  EXPECT_EQ(errors.size(), 3u);

  // Emptied so that the next count covers the second parse alone.
  errors.clear();
  EXPECT_TRUE(race::CharacterRoster::Parse("not json", errors).empty());
  EXPECT_EQ(errors.size(), 1u);
}

TEST(CharacterRoster, AMissingFileStillGivesTheRaceOneRunner) {
  race::SetContentDir("/nonexistent-content");
  const auto roster = race::CharacterRoster::Load();
  race::SetContentDir("");
  ASSERT_EQ(roster.size(), 1u);
}

// Every race load asks for the roster: it is parsed again only when the file was rewritten, and
// an unreadable file is reported on every ask.
TEST(CharacterRoster, TheFileIsReadAgainOnlyWhenItChanges) {
  test::TempDir dir("pd_roster_");
  race::SetContentDir(dir.str());
  const auto write = [&](const char* names) {
    // The stream is a temporary that closes when the statement ends, so the full text is on disk
    // before the next Load.
    std::ofstream(dir.path / "characters.json") << names;
  };
  write(R"({"characters": [{"name": "ONE"}, {"name": "TWO"}]})");
  ASSERT_EQ(race::CharacterRoster::Load().size(), 2u);
  // A second Load with the file untouched must give the same roster.
  EXPECT_EQ(race::CharacterRoster::Load().at(1).name, "TWO");

  // Longer than the first text, so the file changes in size as well as in content.
  write(R"({"characters": [{"name": "ONE"}, {"name": "TWO"}, {"name": "THREE"}]})");
  const auto grown = race::CharacterRoster::Load();
  ASSERT_EQ(grown.size(), 3u);
  EXPECT_EQ(grown[2].name, "THREE");

  std::filesystem::remove(dir.path / "characters.json");
  // With the file gone, the earlier three characters are not served again; the built-in runner
  // takes their place.
  EXPECT_EQ(race::CharacterRoster::Load().at(0).name, "DASH");
  write(R"({"characters": [{"name": "BACK"}]})");
  // The fallback does not stick: once the file is back, its roster is used again.
  EXPECT_EQ(race::CharacterRoster::Load().at(0).name, "BACK");
  race::SetContentDir("");
}
