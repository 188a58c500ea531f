// The built program end to end: driver mode over pipes, a headless run with a state file, and
// the command line's exits.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/DriverProgram.h"

namespace fs = std::filesystem;
using flowtest::Program;
using flowtest::TempDir;

// Starts the built program as a child process and checks what a script around it would see: JSON
// replies, printed text, the state file and the exit status. Temporary data folders keep the tests
// apart, and preferences carry over only where two runs share one folder. Wait comes after quit,
// closed input or a run's own end, and gives 0 for a good run and 2 for a rejected value.
TEST(DriverRoundTrip, CommandsAndRepliesOverPipes) {
  TempDir dir;
  {
    Program game({"--drive", "--data-dir", dir.path.string()});
    ASSERT_TRUE(game.started());
    auto state = game.Send(R"({"cmd":"state"})");
    EXPECT_EQ(state["scene"], nlohmann::json({{"name", "Start"}, {"index", 0}}));
    EXPECT_EQ(state["frame"], 0);
    EXPECT_TRUE(state["prefs"].empty());
    EXPECT_EQ(game.Send(R"({"cmd":"setpref","key":"challangesDone","type":"int","value":3})")["ok"],
              true);
    // A malformed line is answered with ok false, and the driver goes on to take the commands
    // after it.
    EXPECT_EQ(game.Send("{bad json")["ok"], false);
    EXPECT_EQ(game.Send(R"({"cmd":"load","scene":"Game"})")["scene"]["name"], "Game");
    // One second is 60 frames, so the count of 61 means one frame had run before this step.
    EXPECT_EQ(game.Send(R"({"cmd":"step","seconds":1})")["frame"], 61);
    EXPECT_EQ(game.Send(R"({"cmd":"tap","x":0.5,"y":0.5})")["ok"], true);
    state = game.Send(R"({"cmd":"state"})");
    EXPECT_EQ(state["scene"]["index"], 4);
    EXPECT_EQ(state["prefs"]["challangesDone"]["value"], 3);
    EXPECT_EQ(game.Send(R"({"cmd":"quit"})")["ok"], true);
    EXPECT_EQ(game.Wait(), 0);
  }
  // The preference written through the driver is in the data folder for the next run.
  Program again({"--drive", "--data-dir", dir.path.string()});
  EXPECT_EQ(again.Send(R"({"cmd":"state"})")["prefs"]["challangesDone"]["value"], 3);
  again.CloseInput();  // end of input ends driver mode
  EXPECT_EQ(again.Wait(), 0);
}

TEST(DriverRoundTrip, HeadlessRunWritesTheState) {
  TempDir dir;
  const fs::path state = dir.path / "s.json";
  // The data folder is a subfolder the test does not create, so the program has to make it before
  // prefs.db can be there.
  Program game({"--headless", "--seconds", "2", "--state-out", state.string(), "--data-dir",
                (dir.path / "data").string()});
  game.CloseInput();
  EXPECT_EQ(game.ReadAll(), "headless run: scene Start, 120 frames, result: no race\n");
  ASSERT_EQ(game.Wait(), 0);
  std::ifstream in(state);
  // The last argument turns exceptions off; bad JSON then gives a discarded value, which the next
  // line catches.
  const auto j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["scene"]["name"], "Start");
  EXPECT_EQ(j["frame"], 120);
  EXPECT_NEAR(j["time"].get<double>(), 2.0, 1e-3);
  EXPECT_TRUE(fs::exists(dir.path / "data" / "prefs.db"));
}

TEST(DriverRoundTrip, CommandLineExits) {
  TempDir dir;
  {
    Program version({"--version"});
    EXPECT_NE(version.ReadAll().find("Podium Dash 0."), std::string::npos);
    EXPECT_EQ(version.Wait(), 0);
  }
  // Bad values stop the program before it opens a scene, with status 2 and their name.
  const std::vector<std::vector<std::string>> badRuns = {
      {"--no-such-option"},
      {"--headless", "--seconds", "nan"},
      {"--headless", "--seconds", "0", "--scene", "bogus"},
      {"--headless", "--seconds", "0", "--scene", "99999999999999"},
  };
  for (auto args : badRuns) {
    const std::string shown = testing::PrintToString(args);
    // Read before the data folder is appended, as afterwards the last argument would be the
    // folder's path.
    const std::string badValue = args.back();
    args.insert(args.end(), {"--data-dir", dir.path.string()});
    Program bad(args, /*stderrToo=*/true);
    EXPECT_NE(bad.ReadAll().find(badValue), std::string::npos) << shown;
    EXPECT_EQ(bad.Wait(), 2) << shown;
  }
  const fs::path script = dir.path / "input.jsonl";
  // The first entry has a numeric time and the second a word, so one bad entry must reject the
  // script. The temporary stream closes at the end of this statement, before the program reads the
  // file.
  std::ofstream(script) << "{\"t\":0,\"tap\":[1,2]}\n{\"t\":\"soon\",\"key\":\"Space\"}\n";
  Program badScript({"--headless", "--seconds", "1", "--input", script.string(), "--data-dir",
                     dir.path.string()});
  EXPECT_EQ(badScript.Wait(), 2);
}
