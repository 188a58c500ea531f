#pragma once
// The game clock: scaled game time, real time, the global time scale and the fixed physics step.
// One clock per engine (it lives in the engine context); the Engine advances it each frame.

#include <cstdint>

namespace eng {

class Time {
 public:
  /// Game seconds of this frame (scaled); inside a physics step, the step length.
  static float deltaTime();
  /// Real seconds of this frame, capped like the game frame.
  static float unscaledDeltaTime();
  /// Game seconds since start (scaled).
  static double time();
  /// Real seconds since start.
  static double unscaledTime();
  static float timeScale();
  /// Sets the global time scale; 0 freezes game time (input is still polled).
  static void SetTimeScale(float scale);
  static float fixedDeltaTime() { return kFixedStep; }
  /// Frames begun since start; the first frame is 1.
  static std::uint64_t frameCount();
  /// Physics steps begun since start.
  static std::uint64_t stepCount();
  static bool inFixedStep();

  static constexpr float kFixedStep = 0.02f;
  static constexpr float kMaxFrame = 1.0f / 3.0f;

  struct State {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    std::uint64_t frameCount = 0;
    std::uint64_t stepCount = 0;
    bool inFixedStep = false;
    double accumulator = 0;
  };
  /// The clock's state, for the engine loop and tests.
  static State& Raw();
};

}  // namespace eng
