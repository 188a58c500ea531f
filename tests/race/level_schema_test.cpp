// Hostile level files: each is refused whole before anything is built, with the field and the
// rule it breaks, and a refused level in the folder is played by its nearest valid neighbour.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/JsonLimits.h"
#include "race/LevelData.h"
#include "race/LevelSchema.h"
#include "race/ThemeRegistry.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A fragment without braces: each test adds them and appends more fields after a comma. The route
// is valid by itself, so a refusal must come from what the test added.
const std::string kTwoPieces = R"("route": [{"length": 4}, {"length": 4}])";

// Writes all opening marks and then all closing ones, so Nested("[", "]", 3) gives [[[]]].
std::string Nested(const std::string& open, const std::string& close, int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// Wraps from the inside out: depth counts the "moving" props around one coin, so NestedMoving(2)
// is a moving prop that carries a moving prop that carries the coin.
std::string NestedMoving(int depth) {
  std::string s = R"({"type": "coin"})";
  for (int i = 0; i < depth; ++i) s = R"({"type": "moving", "prop": )" + s + "}";
  return s;
}

// Builds a whole document, unlike kTwoPieces. The comma goes before every piece but the first,
// because JSON allows no trailing one.
std::string LongRoute(int pieces, const std::string& piece = R"({"length": 1})") {
  std::string s = R"({"route": [)";
  for (int i = 0; i < pieces; ++i) s += (i ? "," : "") + piece;
  return s + "]}";
}

}  // namespace

TEST(LevelSchema, HostileFieldsAreRefusedNamingTheFieldAndTheRule) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  // Each error is compared as a whole: the path to the field, with list positions counted from 0,
  // then the rule. Some rows break only a combined limit: 30 pieces of length 100 with gaps of 20
  // keep to each single range but add up to 3600, over the 3000 allowed. With six moving props
  // around a coin, the fifth "prop" step is the first beyond the limit of 4, so the path stops
  // there.
  const Case cases[] = {
      {"a null inside a size",
       "{" + kTwoPieces + R"(, "props": [{"type": "spikes", "size": [1, null, 1]}]})",
       "/props/0/size/1: must be a number"},
      {"a ladder rise that never ends its rungs",
       R"({"route": [{"length": 4}, {"kind": "ladder", "rise": 8e6}]})",
       "/route/1/rise: must be from -20 to 20"},
      {"a route 1e30 long", R"({"route": [{"length": 4}, {"length": 1e30}]})",
       "/route/1/length: must be from 0.5 to 100"},
      {"a gap of 1e38", R"({"route": [{"length": 4}, {"gap": 1e38}]})",
       "/route/1/gap: must be from 0 to 20"},
      {"an int field of -1e80", "{" + kTwoPieces + R"(, "aiCount": -1e80})",
       "/aiCount: must be from 0 to 8"},
      {"a count-down without end", "{" + kTwoPieces + R"(, "bonusSeconds": -5})",
       "/bonusSeconds: must be from 0 to 3600"},
      {"a boss mark that is a word", "{" + kTwoPieces + R"(, "boss": "yes"})",
       "/boss: must be true or false"},
      {"a fractional int", "{" + kTwoPieces + R"(, "level": 2.5})",
       "/level: must be a whole number"},
      {"a string where a number goes", "{" + kTwoPieces + R"(, "playerSpeed": "fast"})",
       "/playerSpeed: must be a number"},
      {"a number where a colour goes", "{" + kTwoPieces + R"(, "theme": {"side": 5}})",
       "/theme/side: must be a string"},
      {"a theme nobody made", "{" + kTwoPieces + R"(, "theme": "jungle"})",
       "/theme: must be one of meadow, beach, snow, volcano, candy"},
      {"overrides on a theme nobody made", "{" + kTwoPieces + R"(, "theme": {"name": "Snow"}})",
       "/theme/name: must be one of meadow, beach, snow, volcano, candy"},
      {"a theme that is a number", "{" + kTwoPieces + R"(, "theme": 3})",
       "/theme: must be a theme name or an object"},
      {"scenery the look cannot draw",
       "{" + kTwoPieces + R"(, "theme": {"name": "snow", "scenery": "dragons"}})",
       "/theme/scenery: must be islands, palms, iceShards, embers or balloons"},
      {"a pulsing tile that would grow past its size",
       R"({"route": [{"length": 4}, {"pulse": {"scale": 3}}]})",
       "/route/1/pulse/scale: must be from 0.05 to 1"},
      {"an unknown piece kind", R"({"route": [{"length": 4}, {"kind": "lava"}]})",
       "/route/1/kind: must be \"platform\", \"ladder\" or \"rope\""},
      {"moving props nested without limit",
       "{" + kTwoPieces + R"(, "props": [)" + NestedMoving(6) + "]}",
       "/props/0/prop/prop/prop/prop/prop: props may nest at most 4 deep"},
      {"20,000 pieces", LongRoute(20000), "/route: must have at most 1000 pieces"},
      {"a route too long in all", LongRoute(30, R"({"length": 100, "gap": 20})"),
       "/route: must be at most 3000 long in all"},
      {"nesting 100,000 deep", "{" + kTwoPieces + R"(, "x": )" + Nested("[", "]", 100000) + "}",
       "/: must not nest deeper than 16"},
      {"a null in an unknown field", "{" + kTwoPieces + R"(, "notes": [null]})",
       "/notes/0: must not be null"},
      {"a huge number in an unknown prop field",
       "{" + kTwoPieces + R"(, "props": [{"type": "coin", "spin": 1e300}]})",
       "/props/0/spin: must be from -10000 to 10000"},
      {"a motion field of the wrong type",
       "{" + kTwoPieces + R"(, "props": [{"type": "coin", "rotate": {"speed": [1]}}]})",
       "/props/0/rotate/speed: must be a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new LevelData for each row, so the empty route checked below cannot be affected by an
    // earlier document.
    race::LevelData d;
    std::string error;
    EXPECT_FALSE(race::ParseLevel(c.text, d, error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(d.route.empty()) << "nothing is taken from a refused document";
  }
}

// A name takes the whole theme; an object changes only what it names, on top of its "name"
// (the default theme without one, as older level files were written).
TEST(LevelSchema, ThemeNamesAndOverridesResolve) {
  const race::LevelTheme& snow = *race::ThemeRegistry::Find("snow");
  const race::LevelTheme& meadow = race::ThemeRegistry::Default();
  struct Case {
    const char* theme;
    // A reference to the registry's own theme, so expected values follow the theme if its colours
    // or distances are edited.
    const race::LevelTheme& base;
    std::string step;
    float fogEnd;
  };
  // The three rows are a bare name, a name with two overrides, and overrides without a name. In
  // the second, step and fogEnd must be the new values while path and music stay those of snow.
  const Case cases[] = {
      {R"("snow")", snow, snow.step, snow.fogEnd},
      {R"({"name": "snow", "step": "#123456", "fogEnd": 99})", snow, "#123456", 99},
      {R"({"step": "#123456"})", meadow, "#123456", meadow.fogEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    race::LevelData d;
    std::string error;
    // The theme text is inserted as raw JSON, which is why the row with a bare name carries its
    // own quotes.
    ASSERT_TRUE(race::ParseLevel("{" + kTwoPieces + R"(, "theme": )" + c.theme + "}", d, error))
        << error;
    EXPECT_EQ(d.theme.name, c.base.name);
    EXPECT_EQ(d.theme.step, c.step);
    EXPECT_EQ(d.theme.fogEnd, c.fogEnd);
    EXPECT_EQ(d.theme.path, c.base.path) << "what the level leaves alone comes from its theme";
    EXPECT_EQ(d.theme.music, c.base.music);
  }
  // A level with no theme field at all also gets the default theme.
  race::LevelData plain;
  std::string error;
  ASSERT_TRUE(race::ParseLevel("{" + kTwoPieces + "}", plain, error)) << error;
  EXPECT_EQ(plain.theme.name, meadow.name);
}

TEST(LevelSchema, TheLongestAllowedRouteIsAccepted) {
  std::string text = R"({"route": [)";
  // The route meets the limit of 1000 pieces exactly, and 1000 times 2.9 is 2900, still under the
  // total of 3000. Longer pieces would break the length rule instead: at 3.1 the sum would be
  // 3100.
  for (int i = 0; i < 1000; ++i) text += std::string(i ? "," : "") + R"({"length": 2.9})";
  // The prop nesting is at its limit too: the outer moving prop holds three more and then the
  // coin, which is 4 deep. One more wrapper would be refused.
  text += R"(], "props": [{"type": "moving", "at": 999, "prop": )" + NestedMoving(3) + "}]}";
  race::LevelData d;
  std::string error;
  EXPECT_TRUE(race::ParseLevel(text, d, error)) << error;
  EXPECT_EQ(d.route.size(), 1000u);
}

TEST(LevelSchema, ARefusedLevelIsPlayedByTheNearestValidOne) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder; the removal below clears anything left under the same name.
  const fs::path dir = fs::temp_directory_path() / ("pd_levels_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The stream is a temporary, closed at the end of the statement, so each file is fully written
  // before the folder is loaded.
  auto write = [&](const char* name, const std::string& text) {
    std::ofstream(dir / name) << text;
  };
  // Levels 1 and 4 are valid, level 2 parses but breaks a range, and level 3 is not JSON. Level 2
  // is one step from level 1 and two from level 4, so it takes level 1; level 3 is nearest to
  // level 4.
  write("level01.json", R"({"level": 1, "title": "one", )" + kTwoPieces + "}");
  write("level02.json", R"({"level": 2, "title": "two", "route": [{"length": 4}, {"gap": 1e38}]})");
  write("level03.json", "{ not json");
  write("level04.json", R"({"level": 4, "title": "four", )" + kTwoPieces + "}");

  std::vector<std::string> errors;
  const auto levels = race::LoadLevelFolder(dir.string(), errors);
  // Refused files still fill their places, so four files give four levels. This is asserted
  // because the loop below indexes all four.
  ASSERT_EQ(levels.size(), 4u);
  const char* titles[] = {"one", "one", "four", "four"};
  for (int i = 0; i < 4; ++i) {
    // The replacement takes the content of its neighbour but keeps the number of its place: the
    // second entry is titled "one" and is still level 2. For level 3 the number cannot come from
    // the file's text, which does not parse.
    EXPECT_EQ(levels[i].level, i + 1);
    EXPECT_EQ(levels[i].title, titles[i]) << "level " << i + 1;
  }
  ASSERT_EQ(errors.size(), 2u);
  // Sorting makes the comparison independent of the order in which the errors were reported; the
  // shared folder path puts level02 before level03.
  std::sort(errors.begin(), errors.end());
  EXPECT_EQ(errors[0], (dir / "level02.json").string() +
                           ": /route/1/gap: must be from 0 to 20; level 2 plays level 1 instead");
  EXPECT_EQ(errors[1],
            (dir / "level03.json").string() + ": not a JSON object; level 3 plays level 4 instead");
  fs::remove_all(dir);
}

TEST(LevelSchema, DepthScanSkipsBracketsInsideStrings) {
  // The escaped quote does not end the string, so the brackets after it are still text, and only
  // the outer object counts, at depth 1.
  EXPECT_TRUE(eng::JsonDepthWithin(R"({"a": "[[[[[[\"[[[["})", 2));
  // The object is depth 1 and the two arrays are 2 and 3, one over the limit. The next line stops
  // at exactly 2, which shows that the limit itself is allowed.
  EXPECT_FALSE(eng::JsonDepthWithin(R"({"a": [[1]]})", 2));
  EXPECT_TRUE(eng::JsonDepthWithin(R"({"a": [1]})", 2));
}

// The size limit at its edge: a level padded to exactly 1 MB loads whole, one byte more is
// refused before parsing.
TEST(LevelSchema, AFileOfAtMostOneMegabyteLoads) {
  test::TempDir dir("pd_level_size_");
  const std::string level = R"({"level": 3, "title": "padded", )" + kTwoPieces + "}";
  for (const std::size_t size :
       {race::LevelLimits::kMaxFileBytes, race::LevelLimits::kMaxFileBytes + 1}) {
    SCOPED_TRACE(size);
    const std::string path = (dir.path / "level03.json").string();
    // The padding is spaces after the closing brace, which JSON ignores, so both files hold the
    // same level and differ only in size. Opening the stream again truncates the file, so the
    // second pass replaces the first.
    std::ofstream(path) << level << std::string(size - level.size(), ' ');
    race::LevelData data;
    std::string error;
    const bool loaded = race::LoadLevelFile(path, data, error);
    if (size == race::LevelLimits::kMaxFileBytes) {
      EXPECT_TRUE(loaded) << error;
      EXPECT_EQ(data.title, "padded");
      EXPECT_EQ(data.route.size(), 2u);
    } else {
      EXPECT_FALSE(loaded);
      // The message has the file path first and then "/" for the whole document, since no single
      // field is at fault.
      EXPECT_EQ(error, path + ": /: the file must be at most 1 MB");
    }
  }
}
