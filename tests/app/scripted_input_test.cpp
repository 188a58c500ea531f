// Scripted input: format checks with line numbers, and delivery on the run clock.

#include <gtest/gtest.h>

#include "app/Loop.h"
#include "app/ScriptedInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform.h"
#include "engine/time/Time.h"

namespace {

std::vector<std::pair<std::uint64_t, std::string>> g_events;

class Recorder : public eng::ComponentT<Recorder> {
 public:
  void OnUpdate() override {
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
  g_events.clear();
  eng::Input::Reset();
  eng::Platform::SetScreenSize(1080, 1920);
  eng::Engine engine;
  engine.AddSystem<eng::InputSystem>();
  engine.RegisterScene("Start", 0,
                       [](eng::Scene&) { eng::GameObject::Create("r").AddComponent<Recorder>(); });
  engine.LoadSceneNow("Start");
  std::string error;
  auto script = app::ScriptedInput::Parse(
      "{\"t\":1.0,\"tap\":[0.5,0.5]}\n"
      "{\"t\":0,\"pause\":true}\n"
      "{\"t\":0.5,\"key\":\"Enter\"}\n",
      error);
  ASSERT_TRUE(script) << error;
  app::SetScript(std::make_unique<app::ScriptedInput>(std::move(*script)));
  eng::Time::SetTimeScale(0);
  for (int i = 0; i < 61; ++i) app::RunFrame(engine, app::RunOptions::kFixedFrame);
  EXPECT_TRUE(app::Script()->Finished());
  app::SetScript(nullptr);
  eng::Time::SetTimeScale(1);
  using E = std::pair<std::uint64_t, std::string>;
  EXPECT_EQ(g_events, (std::vector<E>{{1, "pause"}, {30, "key"}, {60, "tap"}}));
}
