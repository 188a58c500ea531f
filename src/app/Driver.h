#pragma once
// Driver mode (--drive): one JSON command in, one JSON reply out. The commands and replies are
// documented in docs/driver.md. Input commands go through the engine's real input queue.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

namespace app {

class Driver {
 public:
  /// `runFrame` runs one frame of the program's loop (scripted input, then Engine::Frame).
  Driver(eng::Engine& engine, std::function<void()> runFrame);

  /// Handles one command line and returns the reply (never throws).
  nlohmann::json Handle(const std::string& line);
  /// True once "quit" was handled.
  bool quitRequested() const { return quit_; }

  /// Reads commands from `in` and writes replies to `out` until "quit" or the end of input.
  void Run(std::istream& in, std::ostream& out);

  static constexpr long kMaxStepFrames = 10'000'000;
  static constexpr int kMaxDepth = 64;
  static constexpr std::size_t kMaxLineBytes = 1 << 20;

 private:
  nlohmann::json Dispatch(const nlohmann::json& cmd);
  nlohmann::json Step(const nlohmann::json& cmd);
  nlohmann::json Tap(const nlohmann::json& cmd);
  nlohmann::json KeyPress(const nlohmann::json& cmd);
  nlohmann::json Click(const nlohmann::json& cmd);
  nlohmann::json AppEvent(const nlohmann::json& cmd, bool focus);
  nlohmann::json Load(const nlohmann::json& cmd);
  nlohmann::json SetPref(const nlohmann::json& cmd);
  nlohmann::json Ad(const nlohmann::json& cmd);
  nlohmann::json Frames(long n);

  eng::Engine& engine_;
  std::function<void()> runFrame_;
  bool quit_ = false;
};

}  // namespace app
