#pragma once
// The fixture most engine tests share: a fresh engine (so a fresh clock, input queue, log switch,
// UI registries and physics settings) and helpers that run it frame by frame.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"

namespace test {

/// Runs `n` frames of `seconds` each (by default one physics step each).
inline void Frames(eng::Engine& engine, int n, float seconds = eng::Time::kFixedStep) {
  for (int i = 0; i < n; ++i) engine.Frame(seconds);
}

/// Runs frames of `frame` seconds until about `seconds` of real time have passed.
inline void RunSeconds(eng::Engine& engine, float seconds, float frame = 1.0f / 60.0f) {
  Frames(engine, static_cast<int>(std::lround(seconds / frame)), frame);
}

class EngineFixture : public ::testing::Test {
 protected:
  void Frames(int n, float seconds = eng::Time::kFixedStep) { test::Frames(engine, n, seconds); }
  void RunSeconds(float seconds, float frame = 1.0f / 60.0f) {
    test::RunSeconds(engine, seconds, frame);
  }

  eng::Engine engine;
};

}  // namespace test
