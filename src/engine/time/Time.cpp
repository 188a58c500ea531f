#include "engine/time/Time.h"

namespace eng {

namespace {
Time::State g_state;
}

Time::State& Time::Raw() { return g_state; }
float Time::deltaTime() { return g_state.inFixedStep ? kFixedStep : g_state.deltaTime; }
float Time::unscaledDeltaTime() { return g_state.unscaledDeltaTime; }
double Time::time() { return g_state.time; }
double Time::unscaledTime() { return g_state.unscaledTime; }
float Time::timeScale() { return g_state.timeScale; }
void Time::SetTimeScale(float scale) { g_state.timeScale = scale < 0 ? 0 : scale; }
std::uint64_t Time::frameCount() { return g_state.frameCount; }
std::uint64_t Time::stepCount() { return g_state.stepCount; }
bool Time::inFixedStep() { return g_state.inFixedStep; }

}  // namespace eng
