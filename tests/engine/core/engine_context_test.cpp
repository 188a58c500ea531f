// Engine state lives in the engine: what one engine changed is gone in the next one, and what a
// program sets up before it builds its engine is taken over by that engine.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DebugState.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"

namespace {

// Runs a table of state changes through two engines in turn: a row holds a change and a check for
// untouched state, and the suite makes one test of it. Two further tests compare the first random
// draw of successive engines, and carry a log listener and preferences set up early into an engine
// built later. The state is reached through static calls, so the first engine sits in an inner
// scope and is gone before the second is built.
struct StateCase {
  const char* what;
  std::function<void()> change;
  std::function<bool()> isFresh;
};

class EngineContextTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(EngineContextTest, AChangeMadeInOneEngineIsGoneInTheNext) {
  const StateCase& c = GetParam();
  {
    eng::Engine first;
    // Checking before the change and again after the frame proves that the check can give both
    // answers; otherwise the last expectation could pass without showing anything.
    ASSERT_TRUE(c.isFresh()) << c.what << " is not fresh in a new engine";
    c.change();
    first.Frame(1.0f / 60.0f);
    ASSERT_FALSE(c.isFresh()) << c.what << ": the change did not take";
  }
  eng::Engine second;
  EXPECT_TRUE(c.isFresh()) << c.what << " leaked into the next engine";
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfState, EngineContextTest,
    ::testing::Values(
        StateCase{"time scale", [] { eng::Time::SetTimeScale(0.25f); },
                  [] { return eng::Time::timeScale() == 1.0f && eng::Time::frameCount() == 0; }},
        StateCase{"log switch", [] { eng::Log::SetEnabled(false); },
                  [] { return eng::Log::Enabled(); }},
        StateCase{"preference store",
                  [] {
                    eng::Prefs::OpenInMemory();
                    eng::Prefs::SetInt("coins", 5);
                  },
                  [] { return !eng::Prefs::HasKey("coins"); }},
        StateCase{"held key",
                  [] {
                    // No input system is added to this engine, so the queued press is applied by
                    // calling BeginFrame directly.
                    eng::Input::QueueKey(eng::Key::Space, true);
                    eng::Input::BeginFrame();
                  },
                  [] { return !eng::Input::GetKey(eng::Key::Space); }},
        StateCase{"layer collision matrix", [] { eng::Physics::IgnoreLayerCollision(8, 9); },
                  [] { return !eng::Physics::GetIgnoreLayerCollision(8, 9); }},
        StateCase{"enabled canvases",
                  [] { eng::GameObject::Create("canvas").AddComponent<eng::ui::Canvas>(); },
                  [] { return eng::ui::Canvas::RootCanvases().empty(); }},
        StateCase{"debug sections",
                  [] { eng::DebugState::Register("probe", [] { return nlohmann::json(1); }); },
                  [] { return !eng::DebugState::IsRegistered("probe"); }}),
    [](const ::testing::TestParamInfo<StateCase>& info) {
      std::string name = info.param.what;
      // Test names may hold only letters, digits and underscores, so "time scale" becomes
      // "time_scale". The cast matters because isalnum is undefined for negative char values.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(EngineContext, EachEngineStartsTheRandomStreamFromTheSameSeed) {
  int first = 0;
  {
    eng::Engine engine;
    first = eng::Random::Range(0, 1 << 30);
    // Moves the stream on by ten draws, so a second engine that merely continued it would be very
    // unlikely to match. The wide range, 2 to the power of 30, makes a chance match just as
    // unlikely.
    for (int i = 0; i < 10; ++i) eng::Random::Range(0, 10);
  }
  eng::Engine engine;
  EXPECT_EQ(eng::Random::Range(0, 1 << 30), first);
}

TEST(EngineContext, WhatIsSetUpBeforeTheEngineIsBuiltIsTakenOver) {
  std::string seen;
  eng::Log::SetIgnoreSwitch(false);
  // Assigning the view to a string copies the text, so it can still be compared after the call
  // returns.
  const int listener =
      eng::Log::AddListener([&](eng::LogLevel, std::string_view line) { seen = line; });
  eng::Prefs::OpenInMemory();
  eng::Prefs::SetString("name", "kept");

  eng::Engine engine;
  eng::Log::Info("after the engine was built");
  EXPECT_EQ(seen, "after the engine was built");
  EXPECT_EQ(eng::Prefs::GetString("name"), "kept");
  // The listener holds a reference to a local string, so it is removed before that string goes out
  // of scope.
  eng::Log::RemoveListener(listener);
}

}  // namespace
