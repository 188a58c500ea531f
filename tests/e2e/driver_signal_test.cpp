// SIGTERM ends driver mode whether it waits for a command or runs a long step.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "e2e/DriverProgram.h"

using flowtest::Program;
using flowtest::TempDir;

// Sends SIGTERM to a fresh driver program, once idle and once inside a step, and requires it to
// end within 20 seconds.
TEST(DriverSignal, SigtermEndsDriverModeWhileWaitingOrStepping) {
  for (bool stepping : {false, true}) {
    SCOPED_TRACE(stepping ? "during a long step" : "waiting for input");
    TempDir dir;
    Program game({"--drive", "--data-dir", dir.path.string()});
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.Send(R"({"cmd":"state"})")["ok"], true);
    // Posted without waiting for a reply. Ten million frames are about 46 hours of game time, so
    // the signal arrives mid-step.
    if (stepping) game.Post(R"({"cmd":"step","frames":10000000})");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    game.Signal(SIGTERM);
    game.Wait();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  }
}
