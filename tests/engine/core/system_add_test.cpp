// Systems added from inside a system call join after the loop instead of breaking it.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

struct Counter : eng::System {
  int updates = 0;
  void Update(float) override { ++updates; }
};

struct Spawner : eng::System {
  Counter* spawned = nullptr;
  void Update(float) override {
    if (!spawned) spawned = &eng::Engine::Current().AddSystem<Counter>();
    // Found at once, though it only runs from the next loop on.
    EXPECT_EQ(eng::Engine::Current().GetSystem<Counter>(), spawned);
  }
};

TEST(EngineSystems, AddingASystemDuringASystemLoopIsSafe) {
  eng::Engine engine;
  auto& spawner = engine.AddSystem<Spawner>();
  for (int i = 0; i < 64; ++i) engine.AddSystem<eng::System>();  // make the list grow
  engine.Frame(1.0f / 60.0f);
  ASSERT_NE(spawner.spawned, nullptr);
  EXPECT_EQ(spawner.spawned->updates, 0);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(spawner.spawned->updates, 1);
}

}  // namespace
