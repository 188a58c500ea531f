// The command line: good values fill the options, every bad value stops the program with
// status 2 and a message that names it; --scene values resolve against the scenes in the build.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

struct Parsed {
  // Empty when the program should go on and run; otherwise the status to stop with, so 0 after
  // --help differs from no value.
  std::optional<int> exit;
  std::string out;  // stdout and stderr together
  app::RunOptions options;
};

Parsed Parse(std::vector<std::string> args) {
  // Takes the place of argv[0], the program name. It goes in before the pointers are collected,
  // since inserting can move the strings and leave earlier pointers dangling.
  args.insert(args.begin(), "podium-dash");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  Parsed p;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  p.exit = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), p.options);
  // Both captures are ended here, since gtest allows one capture per stream at a time and the next
  // Parse starts its own.
  p.out = testing::internal::GetCapturedStdout();
  p.out += testing::internal::GetCapturedStderr();
  return p;
}

TEST(CommandLine, BadValuesExitTwoNamingTheValue) {
  struct Case {
    std::vector<std::string> args;
    std::string named;  // what the message must mention
  };
  // With an empty or missing value there is nothing to quote, so the message has to name the
  // option instead. "HIGH" shows that level names are case-sensitive, and the long seed is refused
  // because it does not fit 64 bits.
  const Case cases[] = {
      {{"--seconds", "nan"}, "nan"},
      {{"--seconds", "inf"}, "inf"},
      {{"--seconds", "1e18"}, "1e18"},
      {{"--seconds", "-1"}, "-1"},
      {{"--seconds", "3s"}, "3s"},
      {{"--seconds", ""}, "--seconds"},
      {{"--seconds"}, "--seconds"},
      {{"--width", "0"}, "0"},
      {{"--height", "99999"}, "99999"},
      {{"--width", "wide"}, "wide"},
      {{"--seed", "abc"}, "abc"},
      {{"--seed", "99999999999999999999999"}, "99999999999999999999999"},
      {{"--seed", "-1"}, "-1"},
      {{"--input", "/no/such/script.jsonl"}, "/no/such/script.jsonl"},
      {{"--font", "/no/such/font.ttf"}, "/no/such/font.ttf"},
      {{"--quality", "ultra"}, "ultra"},
      {{"--quality", "HIGH"}, "HIGH"},
      {{"--quality"}, "--quality"},
      {{"--no-such-option"}, "--no-such-option"},
      {{"stray"}, "stray"},
  };
  for (const auto& c : cases) {
    const std::string shown = testing::PrintToString(c.args);
    const Parsed p = Parse(c.args);
    EXPECT_EQ(p.exit, app::kBadArgumentStatus) << shown;
    EXPECT_NE(p.out.find(c.named), std::string::npos) << shown << " said: " << p.out;
  }
}

TEST(CommandLine, GoodValuesRunWithTheirOptions) {
  const Parsed p = Parse({"--headless", "--seconds", "2.5", "--seed", "7", "--width", "640",
                          "--height", "1136", "--scene", "Game", "--state-out", "s.json"});
  // Stops the test on failure, as the options mean little after a refused command line.
  ASSERT_EQ(p.exit, std::nullopt) << p.out;
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.seconds, 2.5);
  EXPECT_EQ(p.options.seed, 7u);
  EXPECT_EQ(p.options.width, 640);
  EXPECT_EQ(p.options.height, 1136);
  EXPECT_EQ(p.options.startScene, "Game");
  EXPECT_EQ(p.options.stateOut, "s.json");
  // No --quality was given, and that has to stay distinguishable from a chosen level.
  EXPECT_EQ(p.options.quality, std::nullopt);
  EXPECT_EQ(Parse({"--quality", "low"}).options.quality, eng::QualityLevel::Low);
  EXPECT_EQ(Parse({"--quality", "medium"}).options.quality, eng::QualityLevel::Medium);
  // The bounds themselves are allowed.
  EXPECT_EQ(Parse({"--seconds", "0"}).exit, std::nullopt);
  EXPECT_EQ(Parse({"--seconds", "86400"}).exit, std::nullopt);
  // This is 2^64 - 1: a parse through a signed 64-bit type would overflow, and one through double
  // would round it up to 2^64.
  EXPECT_EQ(Parse({"--seed", "18446744073709551615"}).options.seed, UINT64_MAX);
}

TEST(CommandLine, HelpAndVersionExitZero) {
  for (const char* flag : {"--help", "--version"}) {
    const Parsed p = Parse({flag});
    EXPECT_EQ(p.exit, 0) << flag;
    EXPECT_NE(p.out.find("Podium Dash"), std::string::npos) << flag << " said: " << p.out;
  }
}

TEST(CommandLine, SceneByNameOrBuildPosition) {
  // The empty entry at 2 still takes up a position, so "3" reaches "Game".
  const std::vector<std::string> build = {"Start", "Menu", "", "Game"};
  struct Case {
    std::string arg;
    std::optional<std::string> scene;
  };
  // Positions run from 0 to 3, so "4" and "-1" fall just outside. "1x" must not be read as
  // position 1, and "" must not match the gap's empty name.
  const Case cases[] = {
      {"Game", "Game"},
      {"0", "Start"},
      {"3", "Game"},
      {"2", std::nullopt},  // a gap in the build positions
      {"4", std::nullopt},
      {"-1", std::nullopt},
      {"99999999999999", std::nullopt},  // beyond int: once an uncaught exception
      {"bogus", std::nullopt},
      {"game", std::nullopt},  // names are case-sensitive, as in the scene loader
      {"1x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(app::ResolveSceneName(c.arg, build), c.scene) << c.arg;
}

}  // namespace
