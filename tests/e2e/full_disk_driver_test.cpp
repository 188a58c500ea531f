// The disk filling while the game runs: every write the driver was told is saved survives a
// restart, refused ones are answered as refused, and the player is told once.

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/DriverProgram.h"
#include "engine/prefs/SmallDisk.h"

using flowtest::Program;

// Fills a small disk through one game process, then starts a second on the same directory and
// compares its prefs with what the first acknowledged. The disk is declared outside the inner
// block so that it outlasts both.
TEST(FullDiskDriver, AcknowledgedWritesSurviveAndTheToastShowsOnce) {
  test::SmallDisk disk(160 * 1024);
  if (!disk.Ready()) GTEST_SKIP() << "cannot mount a small disk here";
  std::map<std::string, std::string> acknowledged;
  int refused = 0;
  {
    Program game({"--drive", "--data-dir", disk.Path()});
    ASSERT_TRUE(game.started());
    // About 273 values of 600 bytes make up 160 KiB, so refusals start long before the bound of
    // 1000. Going on to ten refusals gives a repeated toast the chance to show up in the count
    // below.
    for (int i = 0; i < 1000 && refused < 10; ++i) {
      const std::string key = "k" + std::to_string(i), value(600, static_cast<char>('a' + i % 26));
      const nlohmann::json cmd = {
          {"cmd", "setpref"}, {"key", key}, {"type", "string"}, {"value", value}};
      const auto reply = game.Send(cmd.dump());
      if (reply["ok"] == true) {
        acknowledged[key] = value;
      } else {
        ++refused;
        EXPECT_EQ(reply["error"], "the preference store did not save the value");
      }
    }
    ASSERT_GT(refused, 0);
    game.Send(R"({"cmd":"step","frames":2})");
    const auto state = game.Send(R"({"cmd":"state"})");
    int toasts = 0;
    for (const auto& call : state["platform"]["calls"])
      toasts += call["name"] == "toast" &&
                call["args"]["text"] == "Progress can't be saved on this device";
    EXPECT_EQ(toasts, 1);
    EXPECT_FALSE(state["prefs"].contains("k999"));
    EXPECT_EQ(game.Send(R"({"cmd":"quit"})")["ok"], true);
    // Waiting for the exit means the second process can get the values only from the disk.
    EXPECT_EQ(game.Wait(), 0);
  }
  Program again({"--drive", "--data-dir", disk.Path()});
  const auto prefs = again.Send(R"({"cmd":"state"})")["prefs"];
  // Refused keys are left out: only an ok reply promises that the value lasts.
  for (auto& [key, value] : acknowledged) EXPECT_EQ(prefs[key]["value"], value) << key;
  again.CloseInput();
  EXPECT_EQ(again.Wait(), 0);
}
