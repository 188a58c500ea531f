// Driver commands against an in-process engine: input goes through the engine's input queue,
// clicks find buttons in the "buttons" dump section, bad commands get error replies.

#include <gtest/gtest.h>

#include <sstream>

#include "app/Driver.h"
#include "app/EngineSetup.h"
#include "app/Loop.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/DebugState.h"
#include "engine/input/Input.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"

namespace {

// Collects what the running game observed, so that a test can compare it with the commands it
// sent.
struct Seen {
  std::vector<eng::Vec2> downs;
  int ups = 0;
  std::vector<std::string> keys;
  std::vector<std::string> appEvents;
};
// Shared by the recorder, which is created inside a scene callback, and the test bodies. It
// outlives each fixture, so SetUp assigns a fresh value before a test.
Seen g_seen;

class InputRecorder : public eng::ComponentT<InputRecorder> {
 public:
  void OnUpdate() override {
    // Stores engine coordinates, so the tests see the position after the driver has converted it.
    if (eng::Input::GetMouseButtonDown(0)) g_seen.downs.push_back(eng::Input::mousePosition());
    if (eng::Input::GetMouseButtonUp(0)) ++g_seen.ups;
    if (eng::Input::GetKeyDown(eng::Key::Space)) g_seen.keys.push_back("Space down");
    if (eng::Input::GetKeyUp(eng::Key::Space)) g_seen.keys.push_back("Space up");
  }
  void OnApplicationFocus(bool f) override { g_seen.appEvents.push_back(f ? "focus" : "blur"); }
  void OnApplicationPause(bool p) override { g_seen.appEvents.push_back(p ? "pause" : "resume"); }
};

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::ResetQuitRequest();  // a game quit by an earlier test of this process
    g_seen = {};
    eng::Input::Reset();
    eng::Prefs::OpenInMemory();
    eng::Platform::SetScreenSize(1080, 1920);
    app::RunOptions options;
    options.headless = true;
    app::InstallPlatformServices(options);
    app::InstallEngineSystems(engine, options);
    // The scene holds a single object, which is why the state command is expected to count 1.
    engine.RegisterScene("Start", 0, [](eng::Scene&) {
      eng::GameObject::Create("recorder").AddComponent<InputRecorder>();
    });
    // The positions 0 and 4 leave a gap, so a load by number has to match a registered position
    // and cannot just count scenes.
    engine.RegisterScene("Game", 4, [](eng::Scene&) {});
    engine.LoadSceneNow("Start");
    // Stands in for the real UI section. The rect is x, y, width, height from the top left, so its
    // centre is (100 + 300/2, 200 + 100/2) = (250, 250), where clicks should land.
    eng::DebugState::Register("buttons", [] {
      return nlohmann::json::array(
          {{{"name", "PlayButton"}, {"label", "Play"}, {"rect", {100, 200, 300, 100}}}});
    });
  }
  void TearDown() override {
    eng::DebugState::Unregister("buttons");
    eng::DebugState::Unregister("platform");
    eng::Platform::Uninstall();
    eng::Prefs::Close();
  }
  // Skips the stream loop; Run gets its own checks through string streams.
  nlohmann::json Send(const std::string& line) { return driver.Handle(line); }

  eng::Engine engine;
  // Must stay declared after the engine: the driver is built with a reference to it and is
  // destroyed first. Each call of the lambda advances one frame of fixed length, which makes frame
  // counts exact.
  app::Driver driver{engine, [this] { app::RunFrame(engine, app::RunOptions::kFixedFrame); }};
};

}  // namespace

TEST_F(DriverTest, StepAndStateReportTheClock) {
  EXPECT_EQ(Send(R"({"cmd":"step","frames":3})")["frame"], 3);
  // The reply gives the running total, not the frames of this command: 0.5 s at 60 frames a second
  // is 30, and 3 + 30 = 33.
  EXPECT_EQ(Send(R"({"cmd":"step","seconds":0.5})")["frame"], 33);
  // A step without a count runs one frame.
  EXPECT_EQ(Send(R"({"cmd":"step"})")["frame"], 34);
  auto state = Send(R"({"cmd":"state"})");
  EXPECT_EQ(state["ok"], true);
  EXPECT_EQ(state["scene"]["name"], "Start");
  EXPECT_EQ(state["scene"]["index"], 0);
  EXPECT_EQ(state["objects"], 1);
  EXPECT_NEAR(state["time"].get<double>(), 34.0 / 60, 1e-4);
  EXPECT_EQ(state["timeScale"], 1.0);
  EXPECT_TRUE(state.contains("buttons"));
}

TEST_F(DriverTest, TapsKeysAndClicksGoThroughInput) {
  // Pixels from the top left arrive as engine input with the origin at the bottom left.
  EXPECT_EQ(Send(R"({"cmd":"tap","x":100,"y":1})")["ok"], true);
  // With no units given, this pair is read as fractions of the screen: 0.5 * 1080 = 540 and 0.25 *
  // 1920 = 480.
  EXPECT_EQ(Send(R"({"cmd":"tap","x":0.5,"y":0.25})")["point"], nlohmann::json({540.0, 480.0}));
  // Here 1,1 could also mean a pixel, so the units are spelled out; as fractions it is the bottom
  // right corner.
  EXPECT_EQ(Send(R"({"cmd":"tap","x":1,"y":1,"units":"frac"})")["ok"], true);
  EXPECT_EQ(Send(R"({"cmd":"click","label":"Play"})")["point"], nlohmann::json({250.0, 250.0}));
  EXPECT_EQ(Send(R"({"cmd":"click","name":"PlayButton"})")["ok"], true);
  // Stops the test here on a wrong count, because the next lines index into the vector.
  ASSERT_EQ(g_seen.downs.size(), 5u);
  // The y axis is flipped against the height of 1920: 1920 - 1 = 1919, and below 1920 - 480 = 1440
  // and 1920 - 250 = 1670.
  EXPECT_EQ(g_seen.downs[0], eng::Vec2(100, 1919));
  EXPECT_EQ(g_seen.downs[1], eng::Vec2(540, 1440));
  EXPECT_EQ(g_seen.downs[2], eng::Vec2(1080, 0));
  EXPECT_EQ(g_seen.downs[3], eng::Vec2(250, 1670));
  // No step command was sent in between, so tap and click themselves run the frames that carry
  // press and release.
  EXPECT_EQ(g_seen.ups, 5);

  Send(R"({"cmd":"key","name":"Space"})");
  EXPECT_EQ(g_seen.keys, (std::vector<std::string>{"Space down", "Space up"}));

  Send(R"({"cmd":"focus","value":false})");
  Send(R"({"cmd":"focus","value":true})");
  Send(R"({"cmd":"pause","value":true})");
  EXPECT_EQ(g_seen.appEvents, (std::vector<std::string>{"blur", "focus", "pause"}));
}

TEST_F(DriverTest, LoadAndSetprefSetUpTests) {
  EXPECT_EQ(Send(R"({"cmd":"load","scene":"Game"})")["scene"]["name"], "Game");
  EXPECT_EQ(Send(R"({"cmd":"load","scene":0})")["scene"]["name"], "Start");
  Send(R"({"cmd":"setpref","key":"challangesDone","type":"int","value":3})");
  // The dump must show 0.1 as written; a float 0.1 simply widened to double would be about
  // 0.1000000015 and fail the comparison below.
  Send(R"({"cmd":"setpref","key":"volume","type":"float","value":0.1})");
  Send(R"({"cmd":"setpref","key":"name","type":"string","value":"Ann"})");
  EXPECT_EQ(eng::Prefs::GetInt("challangesDone"), 3);
  auto prefs = Send(R"({"cmd":"state"})")["prefs"];
  EXPECT_EQ(prefs["challangesDone"], nlohmann::json({{"type", "int"}, {"value", 3}}));
  EXPECT_EQ(prefs["volume"], nlohmann::json({{"type", "float"}, {"value", 0.1}}));
  EXPECT_EQ(prefs["name"], nlohmann::json({{"type", "string"}, {"value", "Ann"}}));
}

TEST_F(DriverTest, BadCommandsGetAnErrorAndTheDriverGoesOn) {
  // Covers broken JSON, wrong shapes, unknown names, wrong types and values out of range. For
  // example, 4294967296 is 2^32, which would become 0 if cut to 32 bits.
  const char* bad[] = {
      "not json",
      R"([1,2])",
      R"({"nocmd":1})",
      R"({"cmd":"fly"})",
      R"({"cmd":"step","frames":-1})",
      R"({"cmd":"step","frames":1.5})",
      R"({"cmd":"step","seconds":"a"})",
      R"({"cmd":"step","frames":100000000000})",
      R"({"cmd":"tap","x":5})",
      R"({"cmd":"tap","x":5000,"y":10})",
      R"({"cmd":"tap","x":1,"y":1,"units":"cm"})",
      R"({"cmd":"key","name":"NoSuchKey"})",
      R"({"cmd":"click","label":"Nope"})",
      R"({"cmd":"click"})",
      R"({"cmd":"focus","value":"yes"})",
      R"({"cmd":"load","scene":"Nowhere"})",
      R"({"cmd":"load","scene":9})",
      R"({"cmd":"setpref","key":"k","type":"int","value":1.5})",
      R"({"cmd":"setpref","key":"k","type":"int","value":4294967296})",
      R"({"cmd":"setpref","key":"k","type":"bool","value":true})",
      R"({"cmd":"setpref","key":"k","type":"string"})",
  };
  for (const char* line : bad) {
    auto reply = Send(line);
    EXPECT_EQ(reply["ok"], false) << line;
    EXPECT_TRUE(reply["error"].is_string()) << line;
  }
  EXPECT_FALSE(eng::Prefs::HasKey("k"));
  // Refused commands must not advance the clock, not even the step and tap ones.
  EXPECT_EQ(eng::Time::frameCount(), 0u);

  std::istringstream in(R"({"cmd":"fly","id":"a"})"
                        "\n\n"
                        R"({"cmd":"step","frames":2})"
                        "\n"
                        R"({"cmd":"quit"})"
                        "\n"
                        R"({"cmd":"step"})"
                        "\n");
  std::ostringstream out;
  driver.Run(in, out);
  std::istringstream replies(out.str());
  std::vector<nlohmann::json> lines;
  for (std::string l; std::getline(replies, l);) lines.push_back(nlohmann::json::parse(l));
  // Four commands and a blank line give three replies: the blank line gets none, and the step
  // after quit is not run.
  ASSERT_EQ(lines.size(), 3u);
  // The id comes back even on an error, so a caller can match replies to commands.
  EXPECT_EQ(lines[0]["id"], "a");
  EXPECT_EQ(lines[1]["frame"], 2);
  EXPECT_EQ(lines[2]["cmd"], "quit");
  EXPECT_TRUE(driver.quitRequested());
}

TEST_F(DriverTest, HostileValuesAreRefusedNotWrapped) {
  // At 200,000 brackets the line stays below the length cap, so the nesting limit has to refuse
  // it.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The numbers are picked to look valid once truncated: 18446744073709551615 would turn into -1,
  // and 4294967300 is 2^32 + 4, which would load the Game scene at position 4.
  struct Case {
    std::string line;
    const char* error;
  } cases[] = {
      {R"({"cmd":"state","id":)" + deep + "}", "commands may nest at most 64 deep"},
      {R"({"cmd":"setpref","key":"k","type":"int","value":18446744073709551615})",
       "an int value must be a whole number from -2147483648 to 2147483647"},
      {R"({"cmd":"setpref","key":"k","type":"int","value":-9223372036854775808})",
       "an int value must be a whole number from -2147483648 to 2147483647"},
      {R"({"cmd":"setpref","key":"k","type":"float","value":1e300})",
       "a float value must be a finite number from -3.40282e+38 to 3.40282e+38"},
      {R"({"cmd":"load","scene":4294967300})",
       "a build position must be a whole number from 0 to 2147483647"},
      {R"({"cmd":"step","frames":18446744073709551615})",
       "\"frames\" must be a whole number from 0 to 10000000"},
      {R"({"cmd":"step","seconds":1e300})", "\"seconds\" must be a finite number from 0 to 166667"},
  };
  for (const Case& c : cases) {
    // Shortens the trace, since the nested case alone is over 200,000 characters.
    SCOPED_TRACE(c.line.substr(0, 80));
    const auto reply = Send(c.line);
    EXPECT_EQ(reply["ok"], false);
    EXPECT_EQ(reply["error"], c.error);
  }
  EXPECT_FALSE(eng::Prefs::HasKey("k"));
  EXPECT_EQ(eng::Time::frameCount(), 0u);

  // A line past the length cap is answered and skipped; the next command still runs.
  std::istringstream in(std::string(app::Driver::kMaxLineBytes + 10, ' ') + "\n" +
                        R"({"cmd":"quit"})" + "\n");
  std::ostringstream out;
  // The long line is only spaces, yet it gets a reply because its length is what counts.
  driver.Run(in, out);
  std::istringstream replies(out.str());
  std::string first, second;
  std::getline(replies, first);
  std::getline(replies, second);
  EXPECT_EQ(nlohmann::json::parse(first)["error"], "a command line may be at most 1 MB");
  EXPECT_EQ(nlohmann::json::parse(second)["ok"], true);
}
