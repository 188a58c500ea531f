/*
 * Holds the run's script and quit flag as shared state for the loops. Quitting is only a flag: the
 * current frame completes, and each loop tests the flag before the next.
 */
#include "app/Loop.h"

#include <algorithm>
#include <atomic>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DebugState.h"
#include "engine/time/Time.h"

namespace app {

namespace {
std::unique_ptr<ScriptedInput> g_script;
// Atomic because a request may arrive from outside the loop's normal flow, such as a signal.
std::atomic<bool> g_quit{false};
}  // namespace

ScriptedInput* Script() { return g_script.get(); }
void SetScript(std::unique_ptr<ScriptedInput> script) { g_script = std::move(script); }

void RunFrame(eng::Engine& engine, float realSeconds) {
  if (g_script) {
    // Clamped so that a long stall cannot feed the script more than one maximum frame ahead of
    // game time.
    const float frame = std::clamp(realSeconds, 0.0f, eng::Time::kMaxFrame);
    g_script->Feed(eng::Time::unscaledTime() + frame);
  }
  engine.Frame(realSeconds);
  if (engine.quitRequested()) RequestQuit();
}

bool WriteStateFile(const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  out << eng::DebugState::Dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
      << '\n';
  // A failed open leaves the stream failed as well, so this one test covers opening and writing.
  if (!out) {
    eng::Log::Error("cannot write the state file {}", path);
    return false;
  }
  return true;
}

void RequestQuit() { g_quit = true; }
bool QuitRequested() { return g_quit; }
void ResetQuitRequest() { g_quit = false; }

}  // namespace app
