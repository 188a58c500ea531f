/*
 * Reads and scales the clock state that the current engine context holds; the values change when
 * other code writes through Raw.
 */
#include "engine/time/Time.h"

#include "engine/core/EngineContext.h"

namespace eng {

Time::State& Time::Raw() { return EngineContext::Current().Get<State>(); }
// Code run from both frame and physics updates can use this one call, since inFixedStep picks the
// length.
float Time::deltaTime() {
  const State& s = Raw();
  return s.inFixedStep ? kFixedStep : s.deltaTime;
}
float Time::unscaledDeltaTime() { return Raw().unscaledDeltaTime; }
double Time::time() { return Raw().time; }
double Time::unscaledTime() { return Raw().unscaledTime; }
float Time::timeScale() { return Raw().timeScale; }
// Negative scales become 0, so time cannot be set to run backwards here.
void Time::SetTimeScale(float scale) { Raw().timeScale = scale < 0 ? 0 : scale; }
std::uint64_t Time::frameCount() { return Raw().frameCount; }
std::uint64_t Time::stepCount() { return Raw().stepCount; }
bool Time::inFixedStep() { return Raw().inFixedStep; }

}  // namespace eng
