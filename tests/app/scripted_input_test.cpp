// Scripted input: format checks with line numbers, and delivery on the run clock.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "app/Loop.h"
#include "app/ScriptedInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform.h"
#include "engine/time/Time.h"

namespace {

// Pairs of frame number and event, in order of arrival.
std::vector<std::pair<std::uint64_t, std::string>> g_events;

class Recorder : public eng::ComponentT<Recorder> {
 public:
  void OnUpdate() override {
    // The frame number still advances at time scale 0, so it can date events while game time
    // stands still.
    const auto f = eng::Time::frameCount();
    if (eng::Input::GetMouseButtonDown(0)) g_events.push_back({f, "tap"});
    if (eng::Input::GetKeyDown(eng::Key::Return)) g_events.push_back({f, "key"});
  }
  void OnApplicationPause(bool p) override {
    g_events.push_back({eng::Time::frameCount(), p ? "pause" : "resume"});
  }
};

}  // namespace

TEST(ScriptedInput, MalformedLinesAreReportedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"{\"t\":0,\"tap\":[1,2]}\n{oops", "line 2: not valid JSON"},
      {"{\"tap\":[1,2]}", "line 1: \"t\" must be a number of seconds >= 0"},
      {"{\"t\":-1,\"tap\":[1,2]}", "line 1: \"t\" must be a number of seconds >= 0"},
      {"{\"t\":1}", "line 1: each line needs exactly one of tap, key, click, focus, pause"},
      {"{\"t\":1,\"tap\":[1,2],\"key\":\"Space\"}",
       "line 1: each line needs exactly one of tap, key, click, focus, pause"},
      {"\n\n{\"t\":1,\"key\":\"Nope\"}", "line 3: unknown key"},
      {"{\"t\":1,\"tap\":[1]}", "line 1: \"tap\" must be [x, y]"},
      {"{\"t\":1,\"pause\":1}", "line 1: pause must be a bool"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(app::ScriptedInput::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(ScriptedInput, EventsArriveOnTheRunClockEvenWhenTimeIsFrozen) {
  // The list is global and would otherwise keep events from an earlier run in this process.
  g_events.clear();
  eng::Input::Reset();
  eng::Platform::SetScreenSize(1080, 1920);
  eng::Engine engine;
  engine.AddSystem<eng::InputSystem>();
  engine.RegisterScene("Start", 0,
                       [](eng::Scene&) { eng::GameObject::Create("r").AddComponent<Recorder>(); });
  engine.LoadSceneNow("Start");
  std::string error;
  // The lines are deliberately out of time order; delivery has to follow "t" and not the position
  // in the text.
  auto script = app::ScriptedInput::Parse(
      "{\"t\":1.0,\"tap\":[0.5,0.5]}\n"
      "{\"t\":0,\"pause\":true}\n"
      "{\"t\":0.5,\"key\":\"Enter\"}\n",
      error);
  ASSERT_TRUE(script) << error;
  app::SetScript(std::make_unique<app::ScriptedInput>(std::move(*script)));
  // Freezes game time, so events that waited on scaled time would never arrive.
  eng::Time::SetTimeScale(0);
  // An event at t falls on frame t * 60, so 0.5 s is frame 30 and 1.0 s is frame 60, while t = 0
  // arrives on the first frame. The loop runs one frame past the last event.
  for (int i = 0; i < 61; ++i) app::RunFrame(engine, app::RunOptions::kFixedFrame);
  EXPECT_TRUE(app::Script()->Finished());
  // The script and the time scale are process-wide, so both are put back for later tests.
  app::SetScript(nullptr);
  eng::Time::SetTimeScale(1);
  using E = std::pair<std::uint64_t, std::string>;
  // The script's "Enter" reaches the game as the Return key.
  EXPECT_EQ(g_events, (std::vector<E>{{1, "pause"}, {30, "key"}, {60, "tap"}}));
}

TEST(ScriptedInput, HostileFieldsAreRefusedWhenTheScriptIsRead) {
  // These must fail in Parse, before any frame runs. The last two exceed the limits on nesting,
  // 100 against 16, and on length, 70,000 characters against 64 KB.
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {R"({"t":0,"tap":[0.5,0.5],"units":5})", "line 1: \"units\" must be \"px\" or \"frac\""},
      {R"({"t":0,"tap":[0.5,0.5],"units":"cm"})", "line 1: \"units\" must be \"px\" or \"frac\""},
      {R"({"t":0,"click":{"name":5}})", "line 1: \"click\" name must be a string"},
      {R"({"t":0,"click":{"label":[]}})", "line 1: \"click\" label must be a string"},
      {R"({"t":0,"click":7})", "line 1: \"click\" must be a name or {\"name\"} / {\"label\"}"},
      {R"({"t":0,"tap":["a",1]})", "line 1: \"tap\" must be [x, y]"},
      {R"({"t":1e300,"key":"Space"})", "line 1: \"t\" must be at most 10000000 seconds"},
      {R"({"t":0,"tap":[1,2],"x":)" + std::string(100, '[') + std::string(100, ']') + "}",
       "line 1: a line may nest at most 16 deep"},
      {R"({"t":0,"key":"Space","pad":")" + std::string(70000, 'x') + "\"}",
       "line 1: a line may be at most 64 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    std::string error;
    EXPECT_FALSE(app::ScriptedInput::Parse(c.text, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(ScriptedInput, OnlyRegularFilesOfBoundedSizeAreRead) {
  // The process id keeps parallel test runs from using the same paths.
  const std::string base = "/tmp/pd_script_" + std::to_string(getpid());
  const std::string fifo = base + ".fifo", big = base + ".big";
  // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never ends,
  // so a loader without the file type check could hang here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // One byte over the limit. The temporary stream closes at the end of the statement, so the full
  // size is on disk before Load looks at it.
  std::ofstream(big) << std::string(app::ScriptedInput::kMaxFileBytes + 1, '\n');
  struct Case {
    std::string path;
    const char* error;
  } cases[] = {
      {"/dev/zero", "not a regular file"},
      {fifo, "not a regular file"},
      {base + ".missing", "not a regular file"},
      {big, "the script must be at most 16 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(app::ScriptedInput::Load(c.path, error));
    EXPECT_EQ(error, c.error);
  }
  // Reached even after a mismatch, since the loop uses EXPECT and not ASSERT.
  std::remove(fifo.c_str());
  std::remove(big.c_str());
}
