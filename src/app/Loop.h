#pragma once
// Pieces shared by the headless and windowed loops: the scripted input of the run, one frame,
// and the final state file.

#include <memory>
#include <string>

#include "app/RunOptions.h"
#include "app/ScriptedInput.h"

namespace eng {
class Engine;
}

namespace app {

/// The scripted input of this run (--input), or nullptr.
ScriptedInput* Script();
void SetScript(std::unique_ptr<ScriptedInput> script);

/// Feeds the scripted input due in this frame, then runs the frame of `realSeconds`.
void RunFrame(eng::Engine& engine, float realSeconds);

/// Writes the state dump to `path`; returns false (with a log line) when it cannot.
bool WriteStateFile(const std::string& path);

/// Asks the running loop to finish after the current frame (SIGINT, SIGTERM, a quit request).
void RequestQuit();
bool QuitRequested();
/// Forgets a quit request (test fixtures; a program asks for quitting once).
void ResetQuitRequest();

}  // namespace app
